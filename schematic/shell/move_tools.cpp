#include "schematic/shell/move_tools.h"

#include "schematic/shell/sheet_mouse.h"

void MoveSelection(void*) {}
void MoveSelectionOnly(void*) {}
void CheckDragStart(void*, const SheetMouse&) {}
void UpdatePartGhost(void*, const SheetMouse&) {}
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
void DrawPendingPartGhost(int) {}
void PaintWireGhost() {}
