#include "schematic/drawing/node_number_display.h"

void DrawNodeNumbers() {}
