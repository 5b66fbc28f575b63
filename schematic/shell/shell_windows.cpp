/*
 * Keeps the current window object behind a pointer that is never null, falling back to a silent
 * default.
 */
#include "schematic/shell/shell_windows.h"

namespace {

ShellWindows gSilentWindows;
ShellWindows* gWindows = &gSilentWindows;

}  // namespace

ShellWindows& CurrentShellWindows() { return *gWindows; }

ShellWindows* SetShellWindows(ShellWindows* windows) {
  // The silent default is reported as null, so the result can be passed back later to restore what
  // was there.
  ShellWindows* previous = gWindows == &gSilentWindows ? nullptr : gWindows;
  gWindows = windows ? windows : &gSilentWindows;
  return previous;
}
