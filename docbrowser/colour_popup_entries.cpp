/*
 * Translates between popup positions, command ids and colours. An id is the first colour command
 * plus the position, and sixteen positions reach their colour through an index into the palette.
 */
#include "docbrowser/colour_popup_entries.h"

namespace qv::docbrowser {

namespace {

// The stock default palette of the platform the suite came from: twenty
// colours, of which the popup shows sixteen.
struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kDefaultPalette[20] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
    {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
    {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
// Palette places 8 to 11 are left out, and grey and silver change places to match the names:
// position 7, "Gray", takes place 12, {128, 128, 128}.
constexpr int kPaletteIndex[16] = {0, 1, 2, 3, 4, 5, 6, 12, 7, 13, 14, 15, 16, 17, 18, 19};
constexpr const char* kNames[kColourEntries] = {"Black", "Maroon",  "Green",  "Olive", "Navy",     "Purple",
                                                "Teal",  "Gray",    "Silver", "Red",   "Lime",     "Yellow",
                                                "Blue",  "Fuchsia", "Aqua",   "White", "Automatic"};

}  // namespace

ColourEntry ColourPopupEntry(int i) {
  // There is no range check, so i must be 0 to 16. Position 16 keeps the default RichColour.
  ColourEntry e{kFirstColourCommand + i, kNames[i], RichColour{}};
  if (i < 16) {
    const Rgb& c = kDefaultPalette[kPaletteIndex[i]];
    e.colour = RichColour{false, c.r, c.g, c.b};
  }
  return e;
}

bool ColourOfCommand(int command, RichColour* colour) {
  const int i = command - kFirstColourCommand;
  // On false, *colour is left unchanged.
  if (i < 0 || i >= kColourEntries) return false;
  *colour = ColourPopupEntry(i).colour;
  return true;
}

}  // namespace qv::docbrowser
