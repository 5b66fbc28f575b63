/*
 * Draws the toolbar's pictures from text: an icon is sixteen strings of letters, and a small
 * palette gives each letter its colour. A request picks a picture by the icon's value, goes
 * through it pixel by pixel and looks each letter up; a match gives an opaque pixel, and anything
 * else stays transparent. The tables are constant and the image is local, so calls share no
 * changing state and each one builds its own bitmap.
 */
#include "viewer/plot/ui/viewer_toolbar_icons.h"

#include <wx/image.h>

namespace qv::viewer {

namespace {

// One colour per letter; '.' is transparent.
struct PaletteEntry {
  // Case matters: b is the strong blue and B the pale one, so a slip in case gives a different
  // colour and no error.
  char letter;
  // Channels run from 0 to 255 and stand in the order in which SetRGB takes them.
  unsigned char red, green, blue;
};

// The search stops at the first match, so a letter listed twice would keep its first colour. A
// letter used in a picture but absent here leaves a hole. The full stop must stay out of the
// table, or the background of the pictures would be filled.
constexpr PaletteEntry kPalette[] = {
    {'k', 45, 45, 50},    {'w', 255, 255, 255}, {'l', 222, 222, 222}, {'g', 150, 150, 150},
    {'d', 95, 95, 100},   {'b', 40, 95, 190},   {'B', 200, 222, 248}, {'y', 247, 205, 80},
    {'Y', 205, 150, 40},  {'G', 35, 150, 60},   {'r', 205, 45, 45},
};

// 16 x 16 pictures, one row a line. They share the outline, the white and
// the blue of the suite; traces are drawn in the blue, additions in green,
// removals and cursors in red, so the bar reads as one set.
constexpr const char* kIcons[kViewerIconCount][16] = {
    // Open: a folder
    {
        "................",
        "................",
        "..kkkk..........",
        ".kyyyyk.........",
        ".kyyyyykkkkkkk..",
        ".kyyyyyyyyyyyk..",
        ".kyykkkkkkkkkkkk",
        ".kyykYYYYYYYYYYk",
        ".kykYYYYYYYYYYk.",
        ".kykYYYYYYYYYYk.",
        ".kkYYYYYYYYYYk..",
        ".kkYYYYYYYYYYk..",
        ".kkkkkkkkkkkk...",
        "................",
        "................",
        "................",
    },
    // Print: a printer
    {
        "................",
        "....kkkkkkkk....",
        "....kwwwwwwk....",
        "....kwggggwk....",
        "....kwwwwwwk....",
        "..kkkkkkkkkkkk..",
        ".kllllllllllllk.",
        ".kllllllllllGlk.",
        ".kllllllllllllk.",
        ".kggkkkkkkkkggk.",
        ".kggkwwwwwwkggk.",
        ".kkkkwggggwkkkk.",
        "....kwwwwwwk....",
        "....kwggggwk....",
        "....kkkkkkkk....",
        "................",
    },
    // AutoPlot: axes with a wave and a spark
    {
        "................",
        ".k..........y...",
        ".k.........yYy..",
        ".k........yYYYy.",
        ".k.........yYy..",
        ".k..bb......y...",
        ".k.b..b.........",
        ".kb....b........",
        ".k......b......b",
        ".k.......b....b.",
        ".k........b..b..",
        ".k.........bb...",
        ".k..............",
        ".kkkkkkkkkkkkkkk",
        "................",
        "................",
    },
    // Probe: a probe tip
    {
        "...............d",
        "..............d.",
        ".............d..",
        "..........kkkd..",
        ".........kbbbk..",
        "........kbbbbk..",
        ".......kbbbbk...",
        "......kbbbbk....",
        ".....kkbbbk.....",
        "....kgggkk......",
        "...kgggk........",
        "...kggk.........",
        "..kkkk..........",
        "..kk............",
        ".k..............",
        "k...............",
    },
    // AddTrace: a trace and a plus
    {
        "................",
        ".k.........GG...",
        ".k.........GG...",
        ".k.......GGGGGG.",
        ".k.......GGGGGG.",
        ".k.........GG...",
        ".k.........GG...",
        ".k.............b",
        ".k............b.",
        ".k..........bb..",
        ".k.......bbb....",
        ".k....bbb.......",
        ".k.bbb..........",
        ".kkkkkkkkkkkkkkk",
        "................",
        "................",
    },
    // DeleteTrace: a trace and a cross
    {
        "................",
        ".k.......rr..rr.",
        ".k........rrrr..",
        ".k.........rr...",
        ".k........rrrr..",
        ".k.......rr..rr.",
        ".k..............",
        ".k.............b",
        ".k............b.",
        ".k..........bb..",
        ".k.......bbb....",
        ".k....bbb.......",
        ".k.bbb..........",
        ".kkkkkkkkkkkkkkk",
        "................",
        "................",
    },
    // ZoomArea: a lens with a plus
    {
        "................",
        "....kkkkk.......",
        "...kBBBBBk......",
        "..kBBBkBBBk.....",
        "..kBBBkBBBk.....",
        "..kBkkkkkBk.....",
        "..kBBBkBBBk.....",
        "..kBBBkBBBk.....",
        "...kBBBBBk......",
        "....kkkkkdd.....",
        "..........ddd...",
        "...........ddd..",
        "............ddd.",
        ".............dd.",
        "................",
        "................",
    },
    // ZoomAll: a lens with a minus
    {
        "................",
        "....kkkkk.......",
        "...kBBBBBk......",
        "..kBBBBBBBk.....",
        "..kBBBBBBBk.....",
        "..kBkkkkkBk.....",
        "..kBBBBBBBk.....",
        "..kBBBBBBBk.....",
        "...kBBBBBk......",
        "....kkkkkdd.....",
        "..........ddd...",
        "...........ddd..",
        "............ddd.",
        ".............dd.",
        "................",
        "................",
    },
    // Cursor: a cursor line crossing a trace
    {
        "........r.......",
        "........r.......",
        "........r.......",
        "........r.......",
        "........r....bbb",
        "........r..bb...",
        "......rrrrrb....",
        "......r.brr.....",
        "......rbrrr.....",
        ".....brrrrr.....",
        "...bb...r.......",
        ".bb.....r.......",
        "b.......r.......",
        "........r.......",
        "........r.......",
        "........r.......",
    },
    // AddLabel: a letter and a plus
    {
        "................",
        "....kk..........",
        "...kkkk.........",
        "...kk.kk........",
        "..kk...kk.......",
        "..kk...kk.......",
        "..kkkkkkk.......",
        ".kk.....kk......",
        ".kk.....kk..GG..",
        ".kk.....kk..GG..",
        "..........GGGGGG",
        "..........GGGGGG",
        "............GG..",
        "............GG..",
        "................",
        "................",
    },
    // Help: a question mark
    {
        "................",
        ".....bbbbbb.....",
        "...bbbbbbbbbb...",
        "..bbbwwwwwbbbb..",
        "..bbwwbbbwwbbb..",
        ".bbbbbbbbwwbbbb.",
        ".bbbbbbbwwbbbbb.",
        ".bbbbbbwwbbbbbb.",
        ".bbbbbbwwbbbbbb.",
        ".bbbbbbbbbbbbbb.",
        "..bbbbbwwbbbbb..",
        "..bbbbbwwbbbbb..",
        "...bbbbbbbbbb...",
        ".....bbbbbb.....",
        "................",
        "................",
    },
};

}  // namespace

// The icon's value is the index into kIcons, so the pictures must stand in the order of the
// ViewerIcon values. For example, row 7 of the printer has G in column 12, so the pixel at x 12, y
// 7 becomes 35, 150, 60 with alpha 255, while column 0 has a full stop and keeps alpha 0.
wxBitmap ViewerToolbarIcon(ViewerIcon icon) {
  wxImage image(16, 16);
  // A new wxImage has no alpha channel, and SetAlpha below needs one to write to.
  image.InitAlpha();
  // A value outside the table falls back to the first picture, the folder, so the array is not
  // read beyond its ends.
  const char* const* rows = kIcons[icon >= 0 && icon < kViewerIconCount ? icon : 0];
  // y picks the string and x the letter in it; a picture with fewer than sixteen strings would
  // leave null pointers here.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Rows have to be sixteen letters long, since the loop does not look for the end of the
      // string and would run past a shorter one.
      const char c = rows[y][x];
      // InitAlpha makes the pixels opaque, so each is first set transparent and becomes opaque
      // again only when its letter is in the palette.
      image.SetAlpha(x, y, 0);
      for (const PaletteEntry& p : kPalette) {
        if (p.letter != c) continue;
        image.SetRGB(x, y, p.red, p.green, p.blue);
        image.SetAlpha(x, y, 255);
        break;
      }
    }
  }
  // The conversion takes the alpha channel along, so the toolbar's own background shows through
  // the holes.
  return wxBitmap(image);
}

}  // namespace qv::viewer
