/*
 * Sorts each argument into flag or plain name and collects the results in one structure. Arguments
 * are taken from left to right, and the meaning of a plain name depends on what came before it.
 */
#include "docbrowser/command_line.h"

#include <strings.h>

namespace qv::docbrowser {
namespace {

bool IsFlag(const std::string& arg, const std::function<bool(const std::string&)>& fileExists) {
  // A lone "-" or "/" is taken as a name. A file whose name starts with "-" has to be given as
  // "./-name".
  if (arg.size() < 2) return false;
  if (arg[0] == '-') return true;
  if (arg[0] != '/') return false;
  if (arg.find('/', 1) != std::string::npos) return false;
  return !(fileExists && fileExists(arg));
}

// The short flags must match in case, the longer words need not. A flag matched by no test changes
// nothing.
void ParseFlag(const std::string& flag, BrowserCommandLine& line) {
  if (flag == "t") {
    line.forceText = true;
    return;  // ours alone: not handed on
  }
  if (strcasecmp(flag.c_str(), "error") == 0) line.firstError = true;
  // The framework's flags.
  if (flag == "pt") line.shellCommand = ShellCommand::kFilePrintTo;
  else if (flag == "p") line.shellCommand = ShellCommand::kFilePrint;
  else if (flag == "dde") line.shellCommand = ShellCommand::kFileDde;
  else if (strcasecmp(flag.c_str(), "Unregister") == 0 || strcasecmp(flag.c_str(), "unregserver") == 0)
    line.shellCommand = ShellCommand::kAppUnregister;
  else if (strcasecmp(flag.c_str(), "Embedding") == 0 || strcasecmp(flag.c_str(), "Automation") == 0)
    line.embedding = true;
}

void ParseNotFlag(const std::string& param, BrowserCommandLine& line) {
  if (line.fileName.empty()) {
    line.fileName = param;
  } else if (line.shellCommand == ShellCommand::kFilePrintTo) {
    if (line.printerName.empty()) line.printerName = param;
    else if (line.driverName.empty()) line.driverName = param;
    else if (line.portName.empty()) line.portName = param;
  }
}

}  // namespace

BrowserCommandLine ParseBrowserCommandLine(const std::vector<std::string>& args,
                                           const std::function<bool(const std::string&)>& fileExists) {
  BrowserCommandLine line;
  for (const std::string& arg : args) {
    if (IsFlag(arg, fileExists)) ParseFlag(arg.substr(1), line);
    else ParseNotFlag(arg, line);
  }
  // Only the initial command turns into an open; print and dde keep theirs.
  if (line.shellCommand == ShellCommand::kFileNew && !line.fileName.empty()) {
    line.shellCommand = ShellCommand::kFileOpen;
  }
  return line;
}

PrinterChoice PrinterFromCommandLine(const BrowserCommandLine& line) {
  PrinterChoice p;
  if (line.printerName.empty() || line.driverName.empty() || line.portName.empty()) return p;
  p.given = true;
  p.printer = line.printerName;
  p.driver = line.driverName;
  p.port = line.portName;
  return p;
}

}  // namespace qv::docbrowser
