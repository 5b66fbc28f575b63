#include "schematic/shell/shell_globals.h"

SchPoint gCursorPoint;
int gMetafileExtentWidth = 6000;
int gMetafileExtentHeight = 4500;

void ResetShellGlobals() {
  gCursorPoint = {};
  gMetafileExtentWidth = 6000;
  gMetafileExtentHeight = 4500;
}
