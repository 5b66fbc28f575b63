// The sheet of the current page and its grid: the eight sheet sizes, the
// extent of the chosen one, and points snapped to the grid.
#pragma once

// The current page's sheet size code (gSheetSize), 0 when out of range.
int SheetSizeCode();
// "Size: A" and so on for a sheet size code.
const char* SheetSizeText(int code);
// gSheetExtent (and the title block's size field) from gSheetSize; a
// portrait A sheet also turns the metafile extent upright.
void SetSheetSize();
// Moves a point to the nearest grid point (gGridStep).
void SnapToGrid(int* x, int* y);
