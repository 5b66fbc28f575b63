// The operating point behind the bias point file.
//
// ngspice writes no bias file of its own. When the netlist asks for one
// (".OPTION SAVEOPB"), a control block after the deck's analyses computes
// the operating point again and writes its node voltages and source
// currents into a raw file, then asks for the terminal currents of the
// top-level devices, whose plots it appends to the same file as ASCII; the
// values are then arranged into the bias file's records. A deck whose only
// analysis is its .OP has that operating point in its data file already,
// and the control block only asks for the currents. The currents of plain
// resistors are not asked: the adapter computes them from the voltages of
// their nodes as ngspice does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/qvxspice/bias_file.h"
#include "engine/qvxspice/deck_run_facts.h"

namespace qv {

// True when line (a netlist line without its leading blanks) is an option
// statement that names SAVEOPB. The netlist asks for the file when one of
// its lines before .END does (its title line aside).
bool LineAsksForBiasFile(std::string_view line);

// One current the bias file gets for a device: its name as the netlist
// writes it and the ngspice vector that holds the current ("@q1[ic]",
// "i(vcc)"); ask says whether the control block must ask ngspice for it
// after the operating point (branch currents are in its plot, and so are
// the voltages a computed current comes from).
struct BiasCurrentProbe {
  std::string device;
  std::string vector;
  bool ask = true;
  // A top-level resistor of a plain value (a number with a scale suffix and
  // nothing else on its line that could change its conductance) has its
  // current computed as ngspice computes it: (V(plus) - V(minus)) times
  // 1/resistance, its nodes lower case and "0" the ground. 0 for every
  // other probe.
  double resistance = 0;
  std::string plus{};
  std::string minus{};
};

// A resistor value as ngspice reads it ("4.7K", "1MEG", "2.2e3", "10m"):
// the digits gathered into a mantissa, times the power of ten of its
// decimals, exponent and suffix. False for any other form (expressions,
// "4K7", "1KOHM", MIL).
bool ReadPlainResistance(std::string_view text, double& value);

// The current of a plain resistor as ngspice computes its own vector
// (@r1[i]): the difference of its nodes' voltages times its conductance,
// to the last bit.
inline double PlainResistorCurrent(double plus, double minus, double resistance) {
  return (plus - minus) * (1.0 / resistance);
}

// The probes' currents all asked of ngspice, none computed: what a run
// falls back on when the voltages it would compute them from are not there.
void AskEveryCurrent(std::vector<BiasCurrentProbe>& probes);

// The currents of the deck's top-level devices in deck order, terminal by
// terminal: V, E and H their branch current; R, F, G and S their current; D
// its diode current; Q collector, base and emitter; J drain, gate and
// source; M its drain current. Devices inside .SUBCKT blocks and
// others are left out. The deck's lines come one by one, its title first;
// the probes are taken once every line was given. A resistor's current is
// computed only where its line has nothing but its nodes and a plain value,
// its value is at least 1 milliohm (ngspice makes a resistance of 0 one
// milliohm), no other device has its name and the deck moves no
// temperature (.TEMP, an option TEMP or TNOM).
class BiasProbeScanner {
 public:
  // Room for the probes of about devices devices: a probe is big, and a
  // deck of 100,000 parts moved them all a dozen times.
  void Reserve(std::size_t devices) { probes_.reserve(devices); }
  void Line(std::string_view line);
  std::vector<BiasCurrentProbe>& probes();

 private:
  std::vector<BiasCurrentProbe> probes_;
  bool title_ = true;
  bool inControl_ = false;
  bool ended_ = false;
  bool finished_ = false;
  bool computes_ = true;  // resistors' currents may be computed
  int subcircuitDepth_ = 0;
  // The probe of the last statement while it may be continued ("+" lines).
  std::size_t continued_ = 0;
  bool mayContinue_ = false;
};

// The control block of the operating point run, which follows the engine
// deck: it runs .OP, writes every vector to rawPath (binary: a computed
// current needs the voltages as ngspice has them), then appends ASCII plots
// of the probes' currents (each plot's first vector its scale, 0).
std::vector<std::string> BiasPointControl(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath);

// True when the run's own data file is the bias point: the deck's only
// analysis is its .OP (ngspice computes one operating point and changes
// nothing after it), and ngspice saves every vector.
bool RunGivesTheBiasPoint(const DeckRunFacts& facts);

// The control block of a run that gives its bias point in the same ngspice
// process: the deck's analyses go straight into rawName ("run", as -r
// does), runEnded is echoed, then the operating point is computed as
// BiasPointControl's block does, its output sent to logName so that its
// messages never mix with the run's own, and ended is echoed last. With
// runIsBiasPoint (RunGivesTheBiasPoint) the operating point is the run's,
// and the block only asks for the currents, into biasRawName (no file when
// none are asked). The names are relative to ngspice's working folder and
// hold no blanks (ngspice takes quotes in them literally).
std::vector<std::string> RunWithBiasPointControl(const std::vector<BiasCurrentProbe>& probes,
                                                 const std::string& rawName, const std::string& biasRawName,
                                                 const std::string& logName, const std::string& runEnded,
                                                 const std::string& ended, bool runIsBiasPoint = false);

// The names (lower case, without "v(" or "i(") and values of a raw file's
// first plot, voltages and currents apart, and the currents of the ASCII
// plots after it (BiasPointControl's), their scales left out; the currents
// the probes compute are among the currents. The values are those ngspice
// writes in ASCII (16 digits), whatever the plot's form. False with error
// set when the first plot is no readable real plot of one point, or when
// probes compute currents from a plot not binary or without their nodes.
struct OperatingPoint {
  std::vector<BiasValue> voltages;
  std::vector<BiasValue> currents;
};
bool ReadOperatingPoint(std::string_view rawText, const std::vector<BiasCurrentProbe>& probes, OperatingPoint& point,
                        std::string& error);

// The same from a run's data file (RunGivesTheBiasPoint), which must hold
// the one operating point and nothing else, and the ASCII plots of the
// currents asked after it ("" when none were).
bool ReadRunOperatingPoint(std::string_view dataText, std::string_view currentsText,
                           const std::vector<BiasCurrentProbe>& probes, OperatingPoint& point, std::string& error);

// The bias file's records: every node voltage in the raw file's order, then
// the probes' currents in probe order (a probe ngspice did not give is left
// out).
BiasFileContent CollectBiasValues(const OperatingPoint& point, const std::vector<BiasCurrentProbe>& probes);

}  // namespace qv
