/*
 * Holds the tool bar's pictures as rows of letters and paints the one asked for. Each letter
 * stands for a colour and each row for a line of pixels, so a picture can be edited as text.
 * ToolbarIcon maps an id to one or two layers, and Paint hands them with the editor's own colours
 * to the suite's painter, which makes the bitmap. Most pictures fill the whole 16 x 16 square; the
 * printer and three bookmark buttons are put together from smaller parts, whose offsets must keep
 * them inside that square.
 */
#include "texteditor/ui/toolbar_icons.h"

#include "common/ui/icon_painter.h"

namespace qv::texteditor {

namespace {

// The editor's own colours: a lighter blue, a light green, orange and a
// pencil tip; the others are the suite's.
constexpr IconColour kOwnColours[] = {
    {'B', 165, 200, 240},
    {'H', 130, 205, 130},
    {'o', 235, 140, 40},
    {'p', 245, 215, 170},
};

// 16 x 16 pictures and the parts they share, one row a line ('.' is
// transparent). They share the outline colour, the page white and the blue
// of the suite, so the bar reads as one set.

// A blank page.
constexpr const char* kNew[] = {
    "................",
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwklk....",
    "..kwwwwwwkllk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
};

// A folder.
constexpr const char* kOpen[] = {
    "................",
    "................",
    ".kkkkk..........",
    "kYyyyyk.........",
    "kYyyyyykkkkkkk..",
    "kYyyyyyyyyyyyk..",
    "kYyyykkkkkkkkkkk",
    "kYyykyyyyyyyyyyk",
    "kYykyyyyyyyyyyk.",
    "kYkyyyyyyyyyyyk.",
    "kkyyyyyyyyyyyk..",
    "kkyyyyyyyyyyyk..",
    "kkkkkkkkkkkkk...",
    "................",
    "................",
    "................",
};

// A disk.
constexpr const char* kSave[] = {
    "................",
    ".kkkkkkkkkkkkk..",
    ".kbbwwwwwwwwbbk.",
    ".kbbwwwwwwwwbbk.",
    ".kbbwggggggwbbk.",
    ".kbbwwwwwwwwbbk.",
    ".kbbwggggggwbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbllllllbbbk.",
    ".kbbbllddllbbbk.",
    ".kbbbllddllbbbk.",
    ".kbbbllllllbbbk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
};

// The tray of a printer, placed at (0, 9) below the suite's printer top.
constexpr const char* kPrinterTray[] = {
    ".kggggggggggggk.",
    ".kgkkkkkkkkkkgk.",
    ".kgkwwwwwwwwkgk.",
    "..kkwggggggwkk..",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
};

// Scissors.
constexpr const char* kCut[] = {
    "................",
    "...d.......d....",
    "...dd.....dd....",
    "....d.....d.....",
    "....dd...dd.....",
    ".....d...d......",
    ".....dd.dd......",
    "......ddd.......",
    ".......d........",
    "......r.r.......",
    "....rrr...rrr...",
    "...r..r...r..r..",
    "...r..r...r..r..",
    "...r..r...r..r..",
    "....rr.....rr...",
    "................",
};

// Two pages.
constexpr const char* kCopy[] = {
    "................",
    "kkkkkkkk........",
    "kwwwwwwk........",
    "kwggggwk........",
    "kwwwwwkkkkkkkk..",
    "kwgggkwwwwwwwk..",
    "kwwwwkwggggwwk..",
    "kwgggkwwwwwwwk..",
    "kwwwwkwggggwwk..",
    "kkkkkkwwwwwwwk..",
    ".....kwggggwwk..",
    ".....kwwwwwwwk..",
    ".....kwggggwwk..",
    ".....kwwwwwwwk..",
    ".....kkkkkkkkk..",
    "................",
};

// A page on a clipboard.
constexpr const char* kPaste[] = {
    "................",
    ".....kkkkk......",
    "..kkkklllkkkk...",
    ".kYYklllllkYYk..",
    ".kYYkkkkkkkYYk..",
    ".kYYYYYYYYYYYk..",
    ".kYYYYkkkkkkkkk.",
    ".kYYYYkwwwwwwwk.",
    ".kYYYYkwgggggwk.",
    ".kYYYYkwwwwwwwk.",
    ".kYYYYkwgggggwk.",
    ".kYYYYkwwwwwwwk.",
    ".kYYYYkwgggggwk.",
    ".kkkkkkwwwwwwwk.",
    "......kkkkkkkkk.",
    "................",
};

// An arrow turning back.
constexpr const char* kUndo[] = {
    "................",
    "................",
    "................",
    "....b...........",
    "...bb...........",
    "..bbbbbbbbbb....",
    ".bbbbbbbbbbbb...",
    "..bbbbbbbbbbbb..",
    "...bb......bbbb.",
    "....b.......bbb.",
    "............bbb.",
    "............bbb.",
    "...........bbb..",
    ".........bbbb...",
    "................",
    "................",
};

// An arrow turning on.
constexpr const char* kRedo[] = {
    "................",
    "................",
    "................",
    "...........b....",
    "...........bb...",
    "....bbbbbbbbbb..",
    "...bbbbbbbbbbbb.",
    "..bbbbbbbbbbbb..",
    ".bbbb......bb...",
    ".bbb.......b....",
    ".bbb............",
    ".bbb............",
    "..bbb...........",
    "...bbbb.........",
    "................",
    "................",
};

// A lens.
constexpr const char* kFind[] = {
    "................",
    "....kkkkk.......",
    "...kBBBBBk......",
    "..kBwwBBBBk.....",
    ".kBwBBBBBBBk....",
    ".kBwBBBBBBBk....",
    ".kBBBBBBBBBk....",
    ".kBBBBBBBBBk....",
    ".kBBBBBBBBBk....",
    "..kBBBBBBBk.....",
    "...kkkkkkkdd....",
    "..........ddd...",
    "...........ddd..",
    "............ddd.",
    ".............dd.",
    "................",
};

// A lens and an arrow down.
constexpr const char* kFindNext[] = {
    "................",
    "..kkkkk.........",
    ".kBBBBBk...GG...",
    "kBwBBBBBk..GG...",
    "kBwBBBBBk..GG...",
    "kBBBBBBBk..GG...",
    "kBBBBBBBk..GG...",
    ".kBBBBBk...GG...",
    "..kkkkkdd..GG...",
    ".......ddGGGGGG.",
    "........ddGGGG..",
    ".........d.GG...",
    "................",
    "................",
    "................",
    "................",
};

// A lens and an arrow up.
constexpr const char* kFindPrevious[] = {
    "................",
    "..kkkkk.....GG..",
    ".kBBBBBk...GGGG.",
    "kBwBBBBBk.GGGGGG",
    "kBwBBBBBk...GG..",
    "kBBBBBBBk...GG..",
    "kBBBBBBBk...GG..",
    ".kBBBBBk....GG..",
    "..kkkkkdd...GG..",
    ".......ddd..GG..",
    "........ddd.....",
    ".........dd.....",
    "................",
    "................",
    "................",
    "................",
};

// A lens and a pencil.
constexpr const char* kReplace[] = {
    "................",
    "..kkkkk.........",
    ".kBBBBBk........",
    "kBwBBBBBk.......",
    "kBwBBBBBk.......",
    "kBBBBBBBk....kk.",
    "kBBBBBBBk...kok.",
    ".kBBBBBk...kook.",
    "..kkkkkdd.kook..",
    ".......ddkook...",
    "........kook....",
    ".......kook.....",
    "......kpok......",
    "......kkk.......",
    "................",
    "................",
};

// A bookmark.
constexpr const char* kToggleBookmark[] = {
    "................",
    "....kkkkkkk.....",
    "....kbbbbbk.....",
    "....kbBbbbk.....",
    "....kbBbbbk.....",
    "....kbBbbbk.....",
    "....kbbbbbk.....",
    "....kbbbbbk.....",
    "....kbbbbbk.....",
    "....kbbbbbk.....",
    "....kbbbbbk.....",
    "....kbbkbbk.....",
    "....kbk.kbk.....",
    "....kk...kk.....",
    "................",
    "................",
};

// A play button.
constexpr const char* kRunSimulation[] = {
    "................",
    "...kk...........",
    "...kGkk.........",
    "...kGGGkk.......",
    "...kGGGGGkk.....",
    "...kGHGGGGGkk...",
    "...kGHGGGGGGGkk.",
    "...kGHGGGGGGGGGk",
    "...kGHGGGGGGGkk.",
    "...kGGGGGGGkk...",
    "...kGGGGGkk.....",
    "...kGGGkk.......",
    "...kGkk.........",
    "...kk...........",
    "................",
    "................",
};

// A book with a question mark.
constexpr const char* kSimulatorReference[] = {
    "................",
    ".kkkkkkkkkkkk...",
    ".kbbbbbbbbbbbk..",
    ".kbbbbwwwbbbbk..",
    ".kbbbwwbwwbbbk..",
    ".kbbbbbbwwbbbk..",
    ".kbbbbbwwbbbbk..",
    ".kbbbbbwwbbbbk..",
    ".kbbbbbbbbbbbk..",
    ".kbbbbbwwbbbbk..",
    ".kbbbbbbbbbbbk..",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkk.",
    "................",
    "................",
};

// A small bookmark, placed at (1, 1) beside what a button does with it.
constexpr const char* kSmallBookmark[] = {
    "kkkkkk",
    "kbbbbk",
    "kbBbbk",
    "kbBbbk",
    "kbbbbk",
    "kbbbbk",
    "kbbbbk",
    "kbbbbk",
    "kbkkbk",
    "kk..kk",
};

// Arrows to the next and the previous bookmark, and a cross that clears
// them.
constexpr const char* kArrowDown[] = {
    "..GG",
    "..GG",
    "..GG",
    "..GG",
    "GGGGGG",
    ".GGGG",
    "..GG",
};
// The down arrow with its rows in reverse order, so both have the same 6 x 7 extent. Rows end at
// their last painted letter and are 4, 5 or 6 letters long; the width of the part is that of its
// longest row, not of its first.
constexpr const char* kArrowUp[] = {
    "..GG",
    ".GGGG",
    "GGGGGG",
    "..GG",
    "..GG",
    "..GG",
    "..GG",
};
// Has the same 6 x 7 extent as the arrows, so it fits in the same columns beside the small
// bookmark. Its letter r has no entry in kOwnColours and is taken from the suite's colours, as it
// is for the handles of the scissors.
constexpr const char* kCross[] = {
    "r....r",
    "rr..rr",
    ".rrrr.",
    "..rr..",
    ".rrrr.",
    "rr..rr",
    "r....r",
};

// Every picture gets the same extra colours, so B, H, o and p may be used in any of them. A letter
// outside these four, such as k or G, has to be known to the suite's painter; a new colour needs
// an entry in kOwnColours before a picture uses it.
wxBitmap Paint(std::initializer_list<IconLayer> layers) { return PaintLetterIcon(layers, kOwnColours); }

}  // namespace

// The bitmap is painted anew on each call and nothing is kept here. In the calls below the outer
// braces form the list of layers and each inner pair is one layer: the rows, then its column and
// row offset where it has one.
wxBitmap ToolbarIcon(ToolbarIconId id) {
  switch (id) {
    case kIconOpen: return Paint({{kOpen}});
    case kIconSave: return Paint({{kSave}});
    // The tray has 6 rows, so from row 9 it fills rows 9 to 14 and leaves the bottom row of the
    // square empty. The upper part comes from the suite, so a change to its height there has to be
    // matched by this offset.
    case kIconPrint: return Paint({{PrinterTopRows()}, {kPrinterTray, 0, 9}});
    case kIconCut: return Paint({{kCut}});
    case kIconCopy: return Paint({{kCopy}});
    case kIconPaste: return Paint({{kPaste}});
    case kIconUndo: return Paint({{kUndo}});
    // This picture is the undo arrow mirrored left to right, row for row, but stored separately. A
    // change to one needs the mirrored change in the other if the two are to stay a pair.
    case kIconRedo: return Paint({{kRedo}});
    case kIconFind: return Paint({{kFind}});
    // The small lens is drawn into the find next, find previous and replace pictures alike, in
    // rows 1 to 8, rather than shared as a layer. A new lens shape must therefore be entered in
    // all three; plain find has a larger lens of its own.
    case kIconFindNext: return Paint({{kFindNext}});
    case kIconFindPrevious: return Paint({{kFindPrevious}});
    case kIconReplace: return Paint({{kReplace}});
    case kIconToggleBookmark: return Paint({{kToggleBookmark}});
    // The bookmark is 6 wide and 10 high, so at (1, 1) it covers columns 1 to 6 and rows 1 to 10.
    // The arrow at column 8 covers columns 8 to 13 and rows 5 to 11, which leaves column 7 clear
    // between them. As the layers do not overlap, their order does not matter.
    case kIconNextBookmark: return Paint({{kSmallBookmark, 1, 1}, {kArrowDown, 8, 5}});
    // The up arrow sits three rows higher than the down arrow, in rows 2 to 8, so the two buttons
    // differ in position as well as in direction.
    case kIconPreviousBookmark: return Paint({{kSmallBookmark, 1, 1}, {kArrowUp, 8, 2}});
    // From row 6 the 7 rows of the cross end at row 12, still inside the square.
    case kIconClearBookmarks: return Paint({{kSmallBookmark, 1, 1}, {kCross, 8, 6}});
    case kIconRunSimulation: return Paint({{kRunSimulation}});
    case kIconSimulatorReference: return Paint({{kSimulatorReference}});
    // The blank page serves the new document button and also any id without a case above. An id
    // added to the table but not here therefore shows a blank page instead of failing.
    default: return Paint({{kNew}});
  }
}

}  // namespace qv::texteditor
