/*
 * Draws nothing: DrawNodeNumbers has an empty body and returns immediately.
 */
#include "schematic/simulation/node_number_display.h"

void DrawNodeNumbers() {}
