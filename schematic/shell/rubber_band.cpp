#include "schematic/shell/rubber_band.h"

#include "schematic/shell/sheet_mouse.h"

void UpdateRubberBand(void*, const SheetMouse&) {}
void PaintRubberBand() {}
