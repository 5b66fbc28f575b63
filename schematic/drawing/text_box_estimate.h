// The box a text takes on the sheet, in schematic units, as every device
// shows it nearly enough: its characters at the nominal width and height of
// the font drawn with (from the font's size, not measured on the device),
// placed by the target's alignment. What is decided on these boxes (where a
// bias value goes clear of the page's texts) comes out the same on the
// screen, on the printer and in every picture, whose fonts measure a little
// differently at their resolutions.
#pragma once

#include <cstddef>

#include "common/draw_target.h"
#include "schematic/model/view_types.h"

// The current font's character cell on the sheet: its height and a width a
// little above the average of digits and letters.
int EstimatedCharHeight();
int EstimatedCharWidth();
// The box the letters of a text of length characters take (its cell less
// the room above and below them), whose reference point is the sheet point
// (x, y), with the alignment given, upright or reading upwards.
SheetBox EstimatedTextBox(int x, int y, std::size_t length, qv::TextHAlign h, qv::TextVAlign v, bool upwards);
