#include "schematic/symbols/part_drawing.h"

// The sheet is not drawn yet by this program: nothing to refresh.
void RedrawPart(PartRecord*) {}
