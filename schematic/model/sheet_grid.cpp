/*
 * Turns the document's sheet size code into the view's sheet extent and title block text, and
 * rounds points to the view's grid. A code outside the eight table entries acts as entry 0.
 */
#include "schematic/model/sheet_grid.h"

#include "schematic/model/schematic_state.h"
#include "schematic/model/title_block.h"

namespace {

struct SheetSizeEntry {
  int width;
  int height;
  const char* text;
};
const SheetSizeEntry kSheetSizes[8] = {
    {1600, 1200, "Size: A"}, {1200, 1600, "Size: AP"}, {2560, 1440, "Size: B"},   {3200, 2400, "Size: C"},
    {5120, 3200, "Size: D"}, {6720, 5120, "Size: E"},  {2000, 1200, "Size: LGL"}, {1440, 2560, "Size: BP"}};

}  // namespace

int SheetSizeCode() { return Doc().gSheetSize >= 0 && Doc().gSheetSize < 8 ? Doc().gSheetSize : 0; }

const char* SheetSizeText(int code) {
  if (code < 0 || code >= 8) code = 0;
  return kSheetSizes[code].text;
}

void SetSheetSize() {
  int code = SheetSizeCode();
  View().gSheetExtent.x = 0;
  View().gSheetExtent.y = 0;
  View().gSheetExtent.width = kSheetSizes[code].width;
  View().gSheetExtent.height = kSheetSizes[code].height;
  UpdateTitleSizeField(kSheetSizes[code].text);
  // The metafile extent is four times this entry's 1200 by 1600; the other codes leave it as it
  // was.
  if (Doc().gSheetSize == 1) {
    View().gMetafileExtentWidth = 4800;
    View().gMetafileExtentHeight = 6400;
  }
}

// Adding 0.5 before the cast rounds to the nearest step: with a step of 10, 14 becomes 10 and 15
// becomes 20. Neither step may be 0.
void SnapToGrid(int* x, int* y) {
  *x = static_cast<int>(*x / static_cast<double>(View().gGridStep.x) + 0.5) * View().gGridStep.x;
  *y = static_cast<int>(*y / static_cast<double>(View().gGridStep.y) + 0.5) * View().gGridStep.y;
}
