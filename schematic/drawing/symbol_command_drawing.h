// Drawing the compiled draw commands of a part's symbol
// (schematic/model/draw_commands.h compiles them): every command through the
// part's orientation, the symbol scale and the zoom onto gDrawDC.
#pragma once

#include "schematic/model/draw_commands.h"

// Drawing one command of a part's symbol on gDrawDC. A null command resets
// the fill state (the part drawing does that before the first command).
int DrawSymbolCommand(const DrawCommand* command, int textsOff, const PartRecord* part);
void SelectFillBrush(int colourIndex);
void DrawPolygonPoints(int n);
