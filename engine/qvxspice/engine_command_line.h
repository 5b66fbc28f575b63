// The engine's command line: the netlist and the caller's switch.
//
// The schematic editor and the circuit text editor start the engine with
// the netlist path (one argument, blanks and all) and "-QVS" for a single
// run or "-batch" for one of several parallel runs, in either order.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct EngineCommandLine {
  std::string netlistPath;
  bool startedBySuite = false;  // "-QVS"
  bool batch = false;           // "-batch"
};

// args: the arguments after the program name. False with error set for a
// missing or second netlist or an unknown switch.
bool ParseEngineCommandLine(const std::vector<std::string>& args, EngineCommandLine& commandLine,
                            std::string& error);

// The usage text printed with a command-line error.
const char* EngineUsageText();

// The files of a run beside the netlist: <title>.OUT and <title>.RAW, in
// lower case when the netlist's extension is written in lower case (the
// circuit text editor's "name.cir" gets "name.out").
std::string ListingPathFor(const std::string& netlistPath);
std::string RawPathFor(const std::string& netlistPath);
// <title>.OPB, the bias point file, named the same way.
std::string BiasPathFor(const std::string& netlistPath);

}  // namespace qv
