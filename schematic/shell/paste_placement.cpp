#include "schematic/shell/paste_placement.h"

#include "schematic/shell/sheet_mouse.h"

void PasteBufferCommand(void*) {}
int PasteGroupClick(const SheetMouse&) { return 0; }
void UpdatePasteGhost(void*, const SheetMouse&) {}
void PaintPasteGhost() {}
