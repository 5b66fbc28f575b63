// Node numbers and bias values drawn over the page at the end of every
// paint (the screen, the printer and pictures alike). What is drawn where is
// settled by schematic/simulation/node_number_placement.h.
#pragma once

// Draws the node numbers when they are switched on, then the bias labels;
// 0 when nothing was drawn.
int DrawNodeNumbers();
// Draws the bias labels of the displays that are on, on an opaque box of the
// sheet's background.
void DrawBiasLabels();
