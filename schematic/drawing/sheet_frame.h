// The sheet frame of a page: the sheet with its border (a plain box, or a
// ruler with lettered columns and numbered rows), the grid dots and the
// title block in the lower right corner.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TitleBlock;

// Title block geometry in schematic units.
constexpr int kTitleRowHeight = 32;    // four grid steps
constexpr int kTitleColumnUnit = 12;   // one and a half grid steps
constexpr int kRulerZone = 160;        // twenty grid steps

// Border, grid dots, title block, in this order.
void DrawSheetFrame();
// The sheet outline (filled with the background colour where the output has
// a sheet of its own), with the ruler's inner frame, ticks and zone names.
void DrawSheetBorder();
// The page's title block, when it is shown and in view.
void DrawTitleBlock();

// Where the title block of a page lies, schematic units.
struct TitleBlockBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int lines = 0;  // rows below the title: 2 to 4
};
TitleBlockBox TitleBlockGeometry(const TitleBlock& block, int sheetSize, int borderStyle);

// A text broken at blanks into lines no wider than width, as measured by
// measure (a word wider than the line stands on a line of its own).
std::vector<std::string> WrapWords(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure);
// The letters of a zone column: 0 "A" ... 25 "Z", 26 "A1", 53 "B2".
void FormatGridColumn(double column, char* out);
