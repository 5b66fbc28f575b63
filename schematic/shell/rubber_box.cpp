#include "schematic/shell/rubber_box.h"

#include "schematic/model/schematic_state.h"
#include "schematic/shell/sheet_mouse.h"

void DrawRubberBox(const PlacementBox&) {}
void UpdateRubberBox(void*, const SheetMouse&) {}
