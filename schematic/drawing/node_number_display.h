// Node numbers and bias values drawn over the page.
#pragma once

// Draws the node numbers and bias values that are switched on.
void DrawNodeNumbers();
