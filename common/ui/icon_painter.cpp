/*
 * Paints small bitmaps from rows of letters. For each picture a table of 256 entries is built from
 * the suite's colours and the caller's own, then the layers are walked letter by letter and each
 * letter with a colour becomes one opaque pixel. Later layers paint over earlier ones.
 */
#include "common/ui/icon_painter.h"

#include <wx/image.h>

#include <array>
#include <cstring>
#include <optional>

namespace qv {

namespace {

constexpr IconColour kSuiteColours[] = {
    {'k', 45, 45, 50},   {'w', 255, 255, 255}, {'l', 222, 222, 222}, {'g', 150, 150, 150},
    {'d', 95, 95, 100},  {'b', 40, 95, 190},   {'y', 247, 205, 80},  {'Y', 205, 150, 40},
    {'G', 35, 150, 60},  {'r', 205, 45, 45},
};

constexpr const char* kPrinterTop[] = {
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kllllllllllllk.",
    ".kllllllllllGlk.",
    ".kllllllllllllk.",
};

using ColourTable = std::array<std::optional<IconColour>, 256>;

// The order matters: own colours are written second so that they replace the suite's, and '.' is
// cleared last so that it stays see-through even if own lists it. The casts keep letters above 127
// from giving a negative index.
ColourTable MakeTable(std::span<const IconColour> own) {
  ColourTable table;
  for (const IconColour& c : kSuiteColours) table[static_cast<unsigned char>(c.letter)] = c;
  for (const IconColour& c : own) table[static_cast<unsigned char>(c.letter)] = c;
  table[static_cast<unsigned char>('.')].reset();
  return table;
}

}  // namespace

// The span refers to a constant that lives as long as the program, so it may be kept.
std::span<const IconColour> SuiteIconColours() { return kSuiteColours; }

std::span<const char* const> PrinterTopRows() { return kPrinterTop; }

wxBitmap PaintLetterIcon(std::initializer_list<IconLayer> layers, std::span<const IconColour> own, int size) {
  const ColourTable colours = MakeTable(own);
  wxImage image(size, size);  // black, and fully transparent below
  image.InitAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<std::size_t>(size) * size);
  for (const IconLayer& layer : layers) {
    for (std::size_t row = 0; row < layer.rows.size(); ++row) {
      const int y = layer.y + static_cast<int>(row);
      const char* letters = layer.rows[row];
      if (y < 0 || y >= size || !letters) continue;
      for (int column = 0; letters[column]; ++column) {
        const int x = layer.x + column;
        const std::optional<IconColour>& c = colours[static_cast<unsigned char>(letters[column])];
        // Pixels outside the picture are clipped one by one: a layer at x = -2 shows from its
        // third letter on.
        if (x < 0 || x >= size || !c) continue;
        image.SetRGB(x, y, c->red, c->green, c->blue);
        image.SetAlpha(x, y, 255);
      }
    }
  }
  return wxBitmap(image);
}

}  // namespace qv
