#include "schematic/shell/graphics_tools.h"

#include "schematic/shell/sheet_mouse.h"

void StartInsertGraphic(void*, int, int) {}
int GraphicClick(void*, const SheetMouse&) { return 0; }
int PasteGraphicClick(void*, const SheetMouse&) { return 0; }
int DropGraphic(void*, const SheetMouse&) { return 0; }
int StartMoveGraphic() { return 0; }
void GraphicMouseMove(void*, const SheetMouse&) {}
void UpdateGraphicGhost(void*, const SheetMouse&) {}
void PaintGraphicGhost() {}
void AddRectangleFromBox() {}
