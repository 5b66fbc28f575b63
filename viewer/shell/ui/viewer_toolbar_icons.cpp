#include "viewer/shell/ui/viewer_toolbar_icons.h"

#include "common/ui/icon_painter.h"

namespace qv::viewer {

namespace {

// The viewer's light blue of lens glass; every other colour is the suite's.
constexpr IconColour kOwnColours[] = {{'B', 200, 222, 248}};

// 16 x 16 pictures and the parts they share, one row a line ('.' is
// transparent). They share the outline, the white and the blue of the
// suite; traces are drawn in the blue, additions in green, removals and
// cursors in red, so the bar reads as one set.

// A folder.
constexpr const char* kOpen[] = {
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
};

// The tray of a printer, placed at (0, 9) below the suite's printer top.
constexpr const char* kPrinterTray[] = {
    ".kggkkkkkkkkggk.",
    ".kggkwwwwwwkggk.",
    ".kkkkwggggwkkkk.",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "....kkkkkkkk....",
};

// A probe tip.
constexpr const char* kProbe[] = {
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
};

// A cursor line crossing a trace.
constexpr const char* kCursor[] = {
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
};

// A question mark.
constexpr const char* kHelp[] = {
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
};

// A lens with a minus.
constexpr const char* kLens[] = {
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
};

// The axes of a plot, placed at (1, 1): up the left and along the bottom.
constexpr const char* kAxes[] = {"k", "k", "k", "k", "k", "k", "k", "k", "k", "k", "k", "k", "kkkkkkkkkkkkkkk"};

// A rising trace, placed at (3, 7) over the axes.
constexpr const char* kTrace[] = {
    "............b",
    "...........b.",
    ".........bb..",
    "......bbb....",
    "...bbb.......",
    "bbb..........",
};

// A wave and a spark, placed at (2, 1) over the axes.
constexpr const char* kWaveAndSpark[] = {
    "..........y.",
    ".........yYy",
    "........yYYYy",
    ".........yYy",
    "..bb......y.",
    ".b..b",
    "b....b",
    "......b......b",
    ".......b....b",
    "........b..b",
    ".........bb",
};

// The letter of a label, placed at (1, 1).
constexpr const char* kLetter[] = {
    "...kk",
    "..kkkk",
    "..kk.kk",
    ".kk...kk",
    ".kk...kk",
    ".kkkkkkk",
    "kk.....kk",
    "kk.....kk",
    "kk.....kk",
};

// What a button adds, and what it takes away.
constexpr const char* kPlus[] = {
    "..GG..",
    "..GG..",
    "GGGGGG",
    "GGGGGG",
    "..GG..",
    "..GG..",
};
constexpr const char* kCross[] = {
    "rr..rr",
    ".rrrr.",
    "..rr..",
    ".rrrr.",
    "rr..rr",
};

// The upright of the lens's plus, placed at (6, 3).
constexpr const char* kLensUpright[] = {"k", "k", "k", "k", "k"};

wxBitmap Paint(std::initializer_list<IconLayer> layers) { return PaintLetterIcon(layers, kOwnColours); }

}  // namespace

wxBitmap ViewerToolbarIcon(ViewerIcon icon) {
  switch (icon) {
    case kIconPrint: return Paint({{PrinterTopRows()}, {kPrinterTray, 0, 9}});
    case kIconAutoPlot: return Paint({{kAxes, 1, 1}, {kWaveAndSpark, 2, 1}});
    case kIconProbe: return Paint({{kProbe}});
    case kIconAddTrace: return Paint({{kAxes, 1, 1}, {kTrace, 3, 7}, {kPlus, 9, 1}});
    case kIconDeleteTrace: return Paint({{kAxes, 1, 1}, {kTrace, 3, 7}, {kCross, 9, 1}});
    case kIconZoomArea: return Paint({{kLens}, {kLensUpright, 6, 3}});
    case kIconZoomAll: return Paint({{kLens}});
    case kIconCursor: return Paint({{kCursor}});
    case kIconAddLabel: return Paint({{kLetter, 1, 1}, {kPlus, 10, 8}});
    case kIconHelp: return Paint({{kHelp}});
    default: return Paint({{kOpen}});
  }
}

}  // namespace qv::viewer
