// The browser's command line: a file to open, the flags "t" (open as text)
// and "error" (select the first error line), and the printing flags.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv::docbrowser {

enum class ShellCommand { kFileNew, kFileOpen, kFilePrint, kFilePrintTo, kFileDde, kAppUnregister };

struct BrowserCommandLine {
  std::string fileName;
  ShellCommand shellCommand = ShellCommand::kFileNew;
  std::string printerName, driverName, portName;
  bool embedding = false;
  bool forceText = false;   // "t", exactly
  bool firstError = false;  // "error", any case
};

// args: the arguments after the program name. Flags start with "-" or "/".
// Since "/" also starts every absolute path, a "/" argument is a flag only
// when it holds no further "/" and names no existing file (fileExists).
BrowserCommandLine ParseBrowserCommandLine(const std::vector<std::string>& args,
                                           const std::function<bool(const std::string&)>& fileExists);

// BuildPrinterDevNames: the printer the command line names, when the
// printer, driver and port are all given.
struct PrinterChoice {
  bool given = false;
  std::string printer, driver, port;
};
PrinterChoice PrinterFromCommandLine(const BrowserCommandLine& line);

}  // namespace qv::docbrowser
