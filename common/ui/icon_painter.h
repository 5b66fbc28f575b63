// Tool bar pictures drawn as letters: each letter of a row is one pixel of
// the colour it stands for, so a picture reads in the source much as it
// looks on the bar. A picture is painted from layers, each placed where it
// belongs, so pictures that share a part (a pair of axes, a lens, a plus)
// share its rows.
#pragma once

#include <wx/bitmap.h>

#include <initializer_list>
#include <span>

namespace qv {

struct IconColour {
  char letter;
  unsigned char red, green, blue;
};

// The colours the suite's tool bars share: outline 'k', white 'w', light and
// mid grey 'l' and 'g', dark grey 'd', blue 'b', yellow 'y' and its shade
// 'Y', green 'G', red 'r'.
std::span<const IconColour> SuiteIconColours();

// The upper part of a printer every program's Print button shows (paper
// going in, the body with its light): 16 wide, 9 rows, placed at (0, 0);
// each program draws its own tray below it.
std::span<const char* const> PrinterTopRows();

// Rows of letters placed with their first letter at (x, y). A '.' and any
// letter without a colour leave what lies below.
struct IconLayer {
  std::span<const char* const> rows;
  int x = 0;
  int y = 0;
};

// Paints the layers in order onto a transparent picture of size x size
// pixels. Letters take the program's own colours first, then the suite's.
wxBitmap PaintLetterIcon(std::initializer_list<IconLayer> layers, std::span<const IconColour> own = {},
                         int size = 16);

}  // namespace qv
