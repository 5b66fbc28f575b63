// The launcher's command line: a file to hand straight to its program, and
// the switches that open the apps or the help dialog instead of the launch
// dialog.
#pragma once

#include <string_view>

namespace qv::launcher {

// Reads the command line text into gLauncherState: a token starting with
// "-help" sets the help switch, one starting with "-apps" the apps switch,
// other switches are ignored; the first other token ending in ".SCH", ".CIR"
// or ".OUT" (any case) becomes the command-line file with its kind, and
// tokens with other extensions are skipped.
void ParseLauncherCommandLine(std::string_view commandLine);

}  // namespace qv::launcher
