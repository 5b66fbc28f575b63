#include "schematic/shell/move_tools.h"

#include "schematic/drawing/part_drawing.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

void MoveSelection(void*) {}
void MoveSelectionOnly(void*) {}
void CheckDragStart(void*, const SheetMouse&) {}
void UpdatePartGhost(void*, const SheetMouse&) {
  if (View().gPartGhostState == 0) return;
  View().gPendingPart.x = View().gCursorPoint.x;
  View().gPendingPart.y = View().gCursorPoint.y;
  View().gPartGhostState = 2;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}
void UpdateWireGhost(void*, const SheetMouse&) {}
void UpdateGroupGhost(void*, const SheetMouse&) {}
int DropPart(void*, const SheetMouse&) { return 0; }
int DropWire(void*, const SheetMouse&) { return 0; }
int DropJunction(void*, const SheetMouse&) { return 0; }
int DropLabel(void*, const SheetMouse&) { return 0; }
int DropText(void*, const SheetMouse&) { return 0; }
int DropGroup(void*, const SheetMouse&) { return 0; }
int DropBlock(void*, const SheetMouse&) { return 0; }
int DropPastedWire(void*, const SheetMouse&) { return 0; }
void DrawPendingPartGhost(int) {
  // The ghost shows once the mouse has moved over the page.
  if (View().gPartGhostState != 2 || !View().gDrawDC || !View().gPendingPart.symbol) return;
  DrawPart(&View().gPendingPart, kPartNormal);
}
void PaintWireGhost() {}
