#include "schematic/shell/part_placement.h"

#include "schematic/shell/sheet_mouse.h"

void StartInsertPart(void*, int, int) {}
int PlacePartClick(void*, const SheetMouse&) { return 0; }
