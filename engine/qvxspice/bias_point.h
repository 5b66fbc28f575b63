// The operating point behind the bias point file.
//
// ngspice writes no bias file of its own. When the netlist asks for one
// (".OPTION SAVEOPB"), the engine runs ngspice a second time on the same
// deck with a control block that computes the operating point only, writes
// the node voltages and source currents as an ASCII raw file and then asks
// for the terminal currents of the top-level devices, whose plots it
// appends to the same file; the values are then arranged into the bias
// file's records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/qvxspice/bias_file.h"

namespace qv {

// True when line (a netlist line without its leading blanks) is an option
// statement that names SAVEOPB. The netlist asks for the file when one of
// its lines before .END does (its title line aside).
bool LineAsksForBiasFile(std::string_view line);

// One current the bias file gets for a device: its name as the netlist
// writes it and the ngspice vector that holds the current ("@q1[ic]",
// "i(vcc)"); ask says whether the control block must ask ngspice for it
// after the operating point (branch currents are in its plot).
struct BiasCurrentProbe {
  std::string device;
  std::string vector;
  bool ask = true;
};

// The currents of the deck's top-level devices in deck order, terminal by
// terminal: V, E and H their branch current; R, F, G and S their current; D
// its diode current; Q collector, base and emitter; J drain, gate and
// source; M its drain current. Devices inside .SUBCKT blocks and
// others are left out. The deck's lines come one by one, its title first.
class BiasProbeScanner {
 public:
  void Line(std::string_view line);
  std::vector<BiasCurrentProbe>& probes() { return probes_; }

 private:
  std::vector<BiasCurrentProbe> probes_;
  bool title_ = true;
  bool inControl_ = false;
  bool ended_ = false;
  int subcircuitDepth_ = 0;
};

// The control block of the operating point run, which follows the engine
// deck: it runs .OP, writes every vector to rawPath as ASCII, then appends
// plots of the probes' currents (each plot's first vector its scale, 0).
std::vector<std::string> BiasPointControl(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath);

// The control block of a run that gives its bias point in the same ngspice
// process: the deck's analyses go straight into rawName ("run", as -r
// does), runEnded is echoed, then the operating point is computed as
// BiasPointControl's block does, its output sent to logName so that its
// messages never mix with the run's own, and ended is echoed last. The
// names are relative to ngspice's working folder and hold no blanks (ngspice
// takes quotes in them literally).
std::vector<std::string> RunWithBiasPointControl(const std::vector<BiasCurrentProbe>& probes,
                                                 const std::string& rawName, const std::string& biasRawName,
                                                 const std::string& logName, const std::string& runEnded,
                                                 const std::string& ended);

// The names (lower case, without "v(" or "i(") and values of an ASCII raw
// file's first plot, voltages and currents apart, and the currents of the
// plots after it (BiasPointControl's), their scales left out. False with
// error set when the first plot is no readable real plot of one point.
struct OperatingPoint {
  std::vector<BiasValue> voltages;
  std::vector<BiasValue> currents;
};
bool ReadOperatingPoint(const std::string& rawText, OperatingPoint& point, std::string& error);

// The bias file's records: every node voltage in the raw file's order, then
// the probes' currents in probe order (a probe ngspice did not give is left
// out).
BiasFileContent CollectBiasValues(const OperatingPoint& point, const std::vector<BiasCurrentProbe>& probes);

}  // namespace qv
