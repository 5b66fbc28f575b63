// The extent of what is drawn on the current page.
#pragma once

// Room left around each part, schematic units.
constexpr int kBlockMargin = 8;

// The box around the page's parts (each with the block margin), wires, node
// labels and text objects, its top-left corner moved out by one grid step and
// not below 0: 1 with the box, 0 with all four 0 when the page has no part,
// label or text (wires alone count as empty). Graphics are not measured.
int GetDrawingExtents(int* x1, int* y1, int* x2, int* y2);
