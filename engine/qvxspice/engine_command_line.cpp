/*
 * Turns the program's arguments into a netlist path and switches in one pass that stops at the
 * first error, and derives the names of a run's files from that path. The three path functions
 * share one test of the extension's case, so a run's files agree in case.
 */
#include "engine/qvxspice/engine_command_line.h"

#include <cctype>

#include "common/find_file.h"

namespace qv {

namespace {

// True when the file name's extension has letters and all of them are lower case.
bool LowerCaseExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "runs.d/amp" has no extension and gets the
  // upper-case names.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  bool letters = false;
  for (std::size_t i = dot + 1; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (std::isupper(c)) return false;
    if (std::islower(c)) letters = true;
  }
  // Digits alone do not count: "amp.1" gives false, "amp.c1" true.
  return letters;
}

}  // namespace

bool ParseEngineCommandLine(const std::vector<std::string>& args, EngineCommandLine& commandLine,
                            std::string& error) {
  // Clears what an earlier call left; after an error, the fields set before it stay filled.
  commandLine = EngineCommandLine();
  error.clear();
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // After "--" an argument such as "-amp.cir" is taken as the netlist.
    if (!optionsEnded && !arg.empty() && arg[0] == '-') {
      if (EqualsNoCase(arg, "-QVS")) {
        commandLine.startedBySuite = true;
      } else if (EqualsNoCase(arg, "-batch")) {
        commandLine.batch = true;
      } else if (arg == "--") {
        optionsEnded = true;
      } else {
        error = "unknown switch " + arg;
        return false;
      }
      continue;
    }
    if (!commandLine.netlistPath.empty()) {
      error = "more than one netlist: " + commandLine.netlistPath + " and " + arg;
      return false;
    }
    // An empty path means "none yet" to the tests above and below, so an empty argument cannot be
    // stored.
    if (arg.empty()) {
      error = "empty netlist name";
      return false;
    }
    commandLine.netlistPath = arg;
  }
  if (commandLine.netlistPath.empty()) {
    error = "no netlist given";
    return false;
  }
  return true;
}

const char* EngineUsageText() {
  return "usage: qvxspice <netlist>.CIR [-QVS | -batch]\n"
         "Runs ngspice on the netlist and writes <netlist>.OUT (the listing) and <netlist>.RAW (the data).\n";
}

std::string ListingPathFor(const std::string& netlistPath) {
  return ReplaceExtension(netlistPath, LowerCaseExtension(netlistPath) ? "out" : "OUT");
}

std::string RawPathFor(const std::string& netlistPath) {
  return ReplaceExtension(netlistPath, LowerCaseExtension(netlistPath) ? "raw" : "RAW");
}

std::string BiasPathFor(const std::string& netlistPath) {
  return ReplaceExtension(netlistPath, LowerCaseExtension(netlistPath) ? "opb" : "OPB");
}

}  // namespace qv
