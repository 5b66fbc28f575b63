#include "schematic/shell/shell_globals.h"

SchPoint gCursorPoint;
int gMetafileExtentWidth = 6000;
int gMetafileExtentHeight = 4500;
int gEditState = -1;
int gSelectMode = 0;
int gSelectedCount = 0;
PlacementBox gPlacementBox;
PartRecord gPendingPart;

void ResetShellGlobals() {
  gCursorPoint = {};
  gMetafileExtentWidth = 6000;
  gMetafileExtentHeight = 4500;
  gEditState = -1;
  gSelectMode = 0;
  gSelectedCount = 0;
  gPlacementBox = PlacementBox{};
  // The pending part owns nothing while it is only initialised; clearing it
  // is the placement tool's business.
  InitPart(&gPendingPart);
}
