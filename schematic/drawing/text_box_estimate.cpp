#include "schematic/drawing/text_box_estimate.h"

#include <algorithm>

#include "schematic/model/schematic_state.h"

int EstimatedCharHeight() {
  const FontState& f = View().gFontState;
  return std::max(1, f.baseHeight * std::max(1, f.fontSize) / 18);
}

int EstimatedCharWidth() { return std::max(1, (EstimatedCharHeight() * 5 + 9) / 10); }

SheetBox EstimatedTextBox(int x, int y, std::size_t length, qv::TextHAlign h, qv::TextVAlign v, bool upwards) {
  const int width = static_cast<int>(length) * EstimatedCharWidth();
  const int height = EstimatedCharHeight();
  // Along the text from its reference point, and across it downwards (a
  // base line has four fifths of the cell above it).
  int a0 = 0, a1 = width;
  if (h == qv::TextHAlign::Centre) a0 = -width / 2, a1 = width - width / 2;
  if (h == qv::TextHAlign::Right) a0 = -width, a1 = 0;
  int c0 = 0, c1 = height;
  if (v == qv::TextVAlign::Baseline) c0 = -height * 4 / 5, c1 = height - height * 4 / 5;
  if (v == qv::TextVAlign::Bottom) c0 = -height, c1 = 0;
  // The letters leave a sixth of the cell free above and below them.
  c0 += height / 6;
  c1 -= height / 6;
  // Text reading upwards: its lower side to the right.
  if (upwards) return {x + c0, y - a1, x + c1, y - a0};
  return {x + a0, y + c0, x + a1, y + c1};
}
