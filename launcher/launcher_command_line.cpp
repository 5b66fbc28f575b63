/*
 * Splits the command line into tokens and sorts them by leading characters or extension into
 * switches and one file, adding to gLauncherState without clearing it first, so the state has to
 * be reset before a fresh reading.
 */
#include "launcher/launcher_command_line.h"

#include <string>

#include "common/command_line_token.h"
#include "launcher/launcher_state.h"
#include "launcher/project_paths.h"

namespace qv::launcher {

namespace {

int FileKind(std::string_view token) {
  if (HasExtensionNoCase(token, ".sch")) return kCommandLineSchematic;
  if (HasExtensionNoCase(token, ".cir")) return kCommandLineCircuit;
  if (HasExtensionNoCase(token, ".out")) return kCommandLineOutput;
  return kNoCommandLineFile;
}

}  // namespace

void ParseLauncherCommandLine(std::string_view commandLine) {
  LauncherState& s = gLauncherState;
  std::string_view cursor = commandLine;
  std::string token;
  while (NextCommandLineToken(cursor, token) > 0) {
    if (token.front() == '-') {
      if (token.starts_with("-help")) s.helpSwitch = true;
      else if (token.starts_with("-apps")) s.appsSwitch = true;
      continue;
    }
    // The first file wins: "a.cir b.sch" keeps a.cir, while switches behind it are still read.
    if (s.commandLineKind != kNoCommandLineFile) continue;
    const int kind = FileKind(token);
    if (kind == kNoCommandLineFile) continue;
    s.commandLineFile = token;
    s.commandLineKind = kind;
  }
}

}  // namespace qv::launcher
