#include "schematic/shell/rubber_band.h"

#include "schematic/shell/sheet_mouse.h"

int SetupRubberBand() { return 0; }
void ApplyRubberBand() {}
void FreeRubberBandIfAny() {}
void UpdateRubberBand(void*, const SheetMouse&) {}
void PaintRubberBand() {}
