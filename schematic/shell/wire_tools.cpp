#include "schematic/shell/wire_tools.h"

#include "schematic/shell/sheet_mouse.h"

void StartInsertWire(void*, int) {}
void StartInsertJunction(void*, int) {}
void StartLabelNode(void*, int) {}
void StartInsertText(void*, int) {}
void StartInsertTextBox(void*, int) {}
int WireClick(void*, const SheetMouse&) { return 0; }
int JunctionClick(void*, const SheetMouse&) { return 0; }
int LabelClick(void*, const SheetMouse&) { return 0; }
int TextClick(void*, const SheetMouse&) { return 0; }
void WireRubberMove(void*, const SheetMouse&) {}
