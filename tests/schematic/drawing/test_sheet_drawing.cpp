// Drawing a page through the recording target: the sheet border and its
// ruler zones, the title block's geometry and texts, part pins, the colour
// and selection rules of the page's objects, parts without a symbol, the
// fixture page, and the Drawing Options dialog's rules.
#include "schematic/drawing/sheet_drawing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/drawing_extents.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/title_block.h"
#include "schematic/shell/sheet_scroll.h"
#include "tests/schematic/drawing/page_sheet.h"
#include "tests/schematic/object_fixture.h"

namespace {

// The quoted texts of the Text lines, in order.
std::vector<std::string> Texts(const qv::RecordingTarget& t) {
  // Text lines end with the quoted text, so everything between the first quote and the last
  // character is taken. In a line of 13 characters with the quote at index 9 the length is 13 - 9
  // - 2 = 2. Quotes inside the text do no harm, as the closing one is found by position.
  std::vector<std::string> out;
  for (const std::string& line : t.CallsOf("Text")) {
    std::size_t open = line.find('"');
    out.push_back(line.substr(open + 1, line.size() - open - 2));
  }
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  // The whole line must be equal; a line that merely contains the wanted text does not count.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Fixture for painting a page or parts of it. It fixes the title block's clock so that dates can
// be compared as text, and Begin prepares a paint on a target that belongs to the test. The clock,
// the dialog runner and gDrawDC are shared by the whole program, which is why each is put back
// after every test.
class SheetDrawingTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // The time is noon UTC, so the local day is the one the title block tests expect in any zone
    // less than twelve hours away.
    SetTitleBlockClock([] { return static_cast<std::time_t>(1717243200); });
  }
  void TearDown() override {
    // The tests' targets are locals and already gone when this runs, so the pointer is cleared
    // before the base class does anything with the shared state.
    View().gDrawDC = nullptr;
    SetTitleBlockClock(nullptr);
    SetDrawingOptionsRunner(nullptr);
    ObjectFixture::TearDown();
  }
  // A paint set-up on the target: client width x height, zoom level, view
  // origin.
  void Begin(qv::RecordingTarget* target, int width, int height, int mode = kOutputScreen, int zoom = kZoom100,
             SchPoint origin = {}) {
    View().gDrawDC = target;
    // The sheet extent is derived from gSheetSize, so a test sets the size before calling Begin.
    // Zoom level and view origin must be in place before SetZoomLevel, which applies them to the
    // view. The record is cleared last, so that it starts with the drawing under test.
    SetSheetSize();
    SetOutputMapping(width, height, mode);
    Doc().gZoomLevel = static_cast<std::int16_t>(zoom);
    View().gViewOrigin = origin;
    SetZoomLevel();
    target->ClearCalls();
  }
};

TEST_F(SheetDrawingTest, RulerZonesOfTheSheetSizes) {
  struct Case {
    int sheetSize;
    std::string columns;
    int rows;
  };
  // A zone is 160 units. Sheet 0 is 1600 by 1200: ten letters across, and 1200 / 160 = 7.5 gives
  // seven numbers down. Turned upright, as sheet 1, the same 7.5 gives eight letters: a half zone
  // at the end gets a letter across but no number down.
  const Case cases[] = {{0, "ABCDEFGHIJ", 7}, {1, "ABCDEFGH", 10}, {2, "ABCDEFGHIJKLMNOP", 9}};
  for (const Case& c : cases) {
    Doc().gSheetSize = static_cast<std::int16_t>(c.sheetSize);
    // Begin sets the sheet size again, but the extent is needed here already, as the target on the
    // next line is made exactly as large as the sheet.
    SetSheetSize();
    qv::RecordingTarget target({qv::DeviceKind::Screen, View().gSheetExtent.width, View().gSheetExtent.height, 96, 96, false});
    Begin(&target, View().gSheetExtent.width, View().gSheetExtent.height);
    DrawSheetBorder();
    // The list follows the drawing order: each letter at the top and the bottom before the next
    // letter, then each number on the left and the right.
    std::vector<std::string> expected;
    for (char letter : c.columns) {
      expected.push_back(std::string(1, letter));  // top margin
      expected.push_back(std::string(1, letter));  // bottom margin
    }
    for (int row = 1; row <= c.rows; ++row) {
      expected.push_back(std::to_string(row));
      expected.push_back(std::to_string(row));
    }
    EXPECT_EQ(Texts(target), expected) << c.sheetSize;
    std::vector<std::string> rects = target.CallsOf("Rect");
    ASSERT_EQ(rects.size(), 2u);
    // The right and bottom of a rectangle are given one unit past the last one drawn, hence 1601
    // for a sheet 1600 wide.
    EXPECT_EQ(rects[0], "Rect 0 0 " + std::to_string(View().gSheetExtent.width + 1) + " " +
                            std::to_string(View().gSheetExtent.height + 1));
    // The inner frame lies 32 units inside the sheet. With the extra unit its right side is width
    // - 32 + 1, so 1569 on a sheet 1600 wide.
    EXPECT_EQ(rects[1], "Rect 32 32 " + std::to_string(View().gSheetExtent.width - 31) + " " +
                            std::to_string(View().gSheetExtent.height - 31));
  }
}

TEST_F(SheetDrawingTest, RulerDrawsOnlyWhatTheViewShows) {
  qv::RecordingTarget target({qv::DeviceKind::Screen, 500, 400, 96, 96, false});
  Begin(&target, 500, 400);
  DrawSheetBorder();
  // Zones starting at 0, 160, 320 and 480 begin inside a view 500 wide, and those at 0, 160 and
  // 320 inside 400. Each label appears once, because the right and bottom margins are out of view.
  EXPECT_EQ(Texts(target), (std::vector<std::string>{"A", "B", "C", "D", "1", "2", "3"}));
  // Column ticks in the top margin at 160, 320, 480; row ticks on the left.
  std::vector<std::string> lines = target.CallsOf("Line");
  EXPECT_EQ(lines, (std::vector<std::string>{"Line 160 0 160 32", "Line 320 0 320 32", "Line 480 0 480 32",
                                             "Line 0 160 32 160", "Line 0 320 32 320"}));
  // Scrolled into the middle of the sheet: no margin is in view.
  Begin(&target, 500, 400, kOutputScreen, kZoom100, {640, 400});
  DrawSheetBorder();
  // The view now covers 640 to 1140 across and 400 to 800 down, which touches none of the margins
  // 32 units wide along the sheet's edges.
  EXPECT_TRUE(Texts(target).empty());
  EXPECT_TRUE(target.CallsOf("Line").empty());
  // The sheet's corner lies off the view; the outline is not drawn at its edge.
  EXPECT_EQ(target.CallsOf("Rect")[0], "Rect -640 -400 961 801");
}

TEST_F(SheetDrawingTest, BorderStylesOnEachOutput) {
  struct Case {
    int border;
    int mode;
    std::vector<std::string> drawing;
    qv::PenStyle style;
    int colour;
  };
  // Style 0 still shows the sheet's edge as a dashed line on the screen and in colour bitmaps, but
  // leaves nothing on paper or in a monochrome bitmap. Style 2 draws a solid box without the inner
  // frame of the ruler. A colour of -1 marks rows that draw nothing and so have no pen to check.
  const Case cases[] = {
      {0, kOutputScreen, {"Rect 0 0 1601 1201"}, qv::PenStyle::Dash, 0},
      {0, kOutputBitmap, {"Rect 0 0 1601 1201"}, qv::PenStyle::Dash, 15},
      {0, kOutputPrinter, {}, qv::PenStyle::Solid, -1},
      {0, kOutputMonoBitmap, {}, qv::PenStyle::Solid, -1},
      {2, kOutputScreen, {"Rect 0 0 1601 1201"}, qv::PenStyle::Solid, 0},
  };
  for (const Case& c : cases) {
    Doc().gBorderStyle = static_cast<std::int16_t>(c.border);
    qv::RecordingTarget target({qv::DeviceKind::Bitmap, 1600, 1200, 96, 96, false});
    Begin(&target, 1600, 1200, c.mode == kOutputPrinter ? kOutputScreen : c.mode);
    View().gOutputMode = c.mode;  // the printer's page offset would move the numbers
    DrawSheetBorder();
    EXPECT_EQ(target.Drawing(), c.drawing) << c.border << " " << c.mode;
    if (c.colour < 0) continue;
    EXPECT_EQ(target.Pen().style, c.style) << c.border << " " << c.mode;
    EXPECT_EQ(target.Pen().colour, GetDrawColour(c.colour)) << c.border << " " << c.mode;
  }
}

TEST_F(SheetDrawingTest, TitleBlockGeometry) {
  struct Case {
    const char* title;
    const char* subtitle;
    const char* drawnBy;
    const char* file;
    int sheetSize;
    int border;
    TitleBlockBox box;
  };
  // The two lengths are long enough to widen the block, each by itself.
  const std::string longTitle(46, 'T');
  const std::string longFile(53, 'f');
  // The block sits in the lower right corner: inside the ruler margin, 1600 - 32 = 1568, for
  // border 1, and at the sheet's edge for border 2. Its height is 64 plus 56 for each line, so 176
  // for two and 232 for three; a subtitle adds 32, giving 64 + 4 * 56 + 32 = 320. A "Drawn by:"
  // without a name adds no line. The width grows from 576 to 696 for a long title, a long file
  // name or the larger sheet 2.
  const Case cases[] = {
      {"Amp", "", "", "", 0, 1, {1568 - 576, 1168 - 176, 1568, 1168, 2}},
      {"Amp", "", "Drawn by:", "File: a.sch", 0, 1, {992, 1168 - 232, 1568, 1168, 3}},
      {"Amp", "Stage 2", "Drawn by: me", "File: a.sch", 0, 2, {1024, 1200 - 320, 1600, 1200, 4}},
      {longTitle.c_str(), "", "", "", 0, 1, {1568 - 696, 992, 1568, 1168, 2}},
      {"Amp", "", "", longFile.c_str(), 0, 1, {1568 - 696, 1168 - 232, 1568, 1168, 3}},
      {"Amp", "", "", "", 2, 1, {2528 - 696, 1408 - 176, 2528, 1408, 2}},
  };
  for (const Case& c : cases) {
    // Clearing the record leaves the fields not set here empty, so a row's height depends on its
    // own texts alone.
    TitleBlock t{};
    std::snprintf(t.title, sizeof t.title, "%s", c.title);
    std::snprintf(t.subtitle, sizeof t.subtitle, "%s", c.subtitle);
    std::snprintf(t.drawnBy, sizeof t.drawnBy, "%s", c.drawnBy);
    std::snprintf(t.file, sizeof t.file, "%s", c.file);
    Doc().gSheetSize = static_cast<std::int16_t>(c.sheetSize);
    SetSheetSize();
    TitleBlockBox b = TitleBlockGeometry(t, c.sheetSize, c.border);
    // The trace names the row in a failure message, since the five checks below are the same for
    // all rows.
    SCOPED_TRACE(std::string(c.title).substr(0, 8) + " " + c.file);
    EXPECT_EQ(b.left, c.box.left);
    EXPECT_EQ(b.top, c.box.top);
    EXPECT_EQ(b.right, c.box.right);
    EXPECT_EQ(b.bottom, c.box.bottom);
    EXPECT_EQ(b.lines, c.box.lines);
  }
}

TEST_F(SheetDrawingTest, TitleBlockTextsAndItsView) {
  // The fixed texts such as page, size and revision are filled in first; the three copies after it
  // replace fields that it has prepared.
  InitTitleBlock();
  std::strcpy(Doc().gTitleBlock.title, "Audio amplifier");
  std::strcpy(Doc().gTitleBlock.drawnBy, "Drawn by: KL");
  std::strcpy(Doc().gTitleBlock.file, "File: /work/amp.sch");
  qv::RecordingTarget target({qv::DeviceKind::Screen, 1600, 1200, 96, 96, false});
  Begin(&target, 1600, 1200);
  DrawTitleBlock();
  // Name and file make four lines, so the height is 64 + 4 * 56 = 288 and the top lies at 1168 -
  // 288 = 880.
  EXPECT_EQ(target.CallsOf("Rect"), std::vector<std::string>{"Rect 992 880 1569 1169"});
  std::vector<std::string> texts = Texts(target);
  EXPECT_EQ(texts, (std::vector<std::string>{"Audio amplifier", "Page: 1 of 1", "Size: A", "No:",
                                             "Rev: 0      Created: 01-Jun-2024", "Drawn by: KL",
                                             "File: /work/amp.sch"}));
  // Row lines under the title and each row, across the block.
  std::vector<std::string> lines = target.CallsOf("Line");
  // The title area is 64 high, 880 + 64 = 944, and the rows follow every 56 units. The block's own
  // bottom edge at 1168 is part of its rectangle and gets no line.
  EXPECT_EQ(lines, (std::vector<std::string>{"Line 992 944 1568 944", "Line 992 1000 1568 1000",
                                             "Line 992 1056 1568 1056", "Line 992 1112 1568 1112"}));
  // The title sits centred on the title area's bottom.
  EXPECT_EQ(target.CallsOf("Text")[0], "Text 1280 944 centre bottom \"Audio amplifier\"");

  // Out of view, or switched off: nothing.
  Begin(&target, 900, 800);
  DrawTitleBlock();
  EXPECT_TRUE(target.Drawing().empty());
  Begin(&target, 1600, 1200);
  Doc().gTitleBlockShown = 0;
  DrawTitleBlock();
  EXPECT_TRUE(target.Drawing().empty());
}

TEST_F(SheetDrawingTest, LongTitleAndFileWrap) {
  InitTitleBlock();
  std::string title(60, 'W');
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "%s", title.c_str());
  std::snprintf(Doc().gTitleBlock.file, sizeof Doc().gTitleBlock.file, "%s",
                "File: /home/user/projects/audio/power-amplifier/schematics/output stage final.sch");
  qv::RecordingTarget target({qv::DeviceKind::Screen, 1600, 1200, 96, 96, false});
  Begin(&target, 1600, 1200);
  DrawTitleBlock();
  std::vector<std::string> texts = Texts(target);
  ASSERT_GE(texts.size(), 2u);
  // Too wide for the block: from the left edge, in smaller type.
  std::string first = target.CallsOf("Text")[0];
  // A block 696 wide starts at 1568 - 696 = 872, and the text is set in by 12, which gives 884.
  EXPECT_EQ(first.rfind("Text 884 ", 0), 0u) << first;  // L + u of a 696-wide block
  EXPECT_NE(first.find(" left bottom "), std::string::npos);
  // The long file name is broken at its blanks into lines that fit.
  ASSERT_GE(texts.size(), 4u);
  // Breaks fall at blanks, and the blank itself is dropped. The path up to "output" has no blank
  // inside, so it stays whole and "File:" is left on a line of its own. With no name entered,
  // these are the last three texts of the block.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"File:", "/home/user/projects/audio/power-amplifier/schematics/output",
                                      "stage final.sch"}));
}

TEST_F(SheetDrawingTest, InvertedPinOfAnUnturnedPart) {
  SymbolRecord* s = MakePinSymbol("INV", kSymbolPart, {{6, -32, 0, -8}}, {-32, -8, 8, 8});
  std::snprintf(s->pins[0].name, sizeof s->pins[0].name, "EN");
  s->pins[0].number = 3;
  PartRecord* part = AddPart(s, "U1", 100, 100);
  qv::RecordingTarget target({qv::DeviceKind::Screen, 400, 300, 96, 96, false});
  Begin(&target, 400, 300);
  // The character sizes read next depend on the font in use, so the part font has to be chosen
  // before the expected text positions are worked out from them.
  ResetPartFont();
  int cw = View().gFontState.charWidth;
  int ch = View().gFontState.charHeight;
  DrawPartPins(part, kPartNormal);
  // The line stops 8 units short of the inner end (one unit past, to meet
  // the circle), the circle of radius 4 fills the gap.
  EXPECT_EQ(target.CallsOf("Line"), std::vector<std::string>{"Line 68 100 85 100"});
  EXPECT_EQ(target.CallsOf("Ellipse"), std::vector<std::string>{"Ellipse 84 96 92 104"});
  // The connection square on the screen.
  EXPECT_EQ(target.CallsOf("Rect"), std::vector<std::string>{"Rect 66 98 71 103"});
  std::vector<std::string> texts = target.CallsOf("Text");
  ASSERT_EQ(texts.size(), 2u);
  // The name starts half a character and 8 units inside the point where the circle begins; the
  // number ends the same distance outside it. For characters 9 wide and 18 high that is 84 + 4 + 8
  // = 96 and 84 - 12 = 72, with the name's base line at 100 + 54 / 10 = 105.
  int nameX = 84 + cw / 2 + 8;
  EXPECT_EQ(texts[0], "Text " + std::to_string(nameX) + " " + std::to_string(100 + 3 * ch / 10) +
                          " left baseline \"EN\"");
  EXPECT_EQ(texts[1], "Text " + std::to_string(84 - (cw / 2 + 8)) + " 92 right bottom \"3\"");
  // Outlined: no texts; printed: no square.
  target.ClearCalls();
  DrawPartPins(part, kPartOutline);
  EXPECT_TRUE(target.CallsOf("Text").empty());
  // The mode is changed directly, without a new mapping, so the coordinates stay the same and the
  // missing square is down to the mode alone.
  View().gOutputMode = kOutputPrinter;
  target.ClearCalls();
  DrawPartPins(part, kPartOutline);
  EXPECT_TRUE(target.CallsOf("Rect").empty());
}

TEST_F(SheetDrawingTest, PinIndexNumbersForThePreview) {
  PartRecord* r = AddResistor("R1", 100, 100);
  qv::RecordingTarget target({qv::DeviceKind::Screen, 400, 300, 96, 96, false});
  Begin(&target, 400, 300);
  DrawPartPins(r, kPartWithPinIndex);
  std::vector<std::string> texts = target.CallsOf("Text");
  // This part style labels each pin with its index, and the pins are drawn without the part's own
  // name and value, so two texts are all there is.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("right baseline \"1\""), std::string::npos);
  // The first index is right-aligned at 100 - 16 = 84 and so runs away from the part; the second
  // is left-aligned and does the same on the other side.
  EXPECT_EQ(texts[0].rfind("Text 84 ", 0), 0u);
  EXPECT_NE(texts[1].find("left baseline \"2\""), std::string::npos);
  EXPECT_TRUE(Has(target.CallsOf("TextColour"), "TextColour FF0000 FFFFFF transparent"));
}

TEST_F(SheetDrawingTest, MovedDisabledAndSelectedParts) {
  // One stroke 16 units long along the top makes each part easy to tell apart by its coordinates:
  // 92 to 108 for X1 and 192 to 208 for X2.
  SymbolRecord* box = MakeSymbol("BOX", kSymbolPart, "M(-8,-8);V(8,-8)");
  PartRecord* moved = AddPart(box, "X1", 100, 100);
  // Colour 3 together with the selection marks a part that is being moved. Painting the page
  // leaves it out, because the moving image draws it.
  moved->colour = 3;
  moved->selected = 1;
  PartRecord* off = AddPart(box, "X2", 200, 100);
  off->disabled = 1;
  qv::RecordingTarget target({qv::DeviceKind::Screen, 400, 300, 96, 96, false});
  Begin(&target, 400, 300);
  DrawPageObjects(kDrawPage);
  // Only the disabled part is drawn, in the disabled colour.
  std::vector<std::string> lines = target.CallsOf("Line");
  EXPECT_EQ(lines, std::vector<std::string>{"Line 192 92 208 92"});
  EXPECT_TRUE(Has(target.CallsOf("Pen"), "Pen solid 1 808080"));
  // The moving image: the selected part only, in its colour 3.
  target.ClearCalls();
  DrawPageObjects(kDrawMovingImage);
  EXPECT_EQ(target.CallsOf("Line"), std::vector<std::string>{"Line 92 92 108 92"});
  EXPECT_TRUE(Has(target.CallsOf("Pen"), "Pen solid 1 008080"));
  // Printed: the parts colour whatever the part's own.
  Begin(&target, 400, 300, kOutputMonoBitmap);
  // The colour slots are filled by the mapping inside Begin, so this has to come after it. Taking
  // the part out of colour 3 also puts it back on the page, which is why two lines are expected.
  moved->colour = View().gDrawColours.parts;
  off->colour = 12;
  DrawPageObjects(kDrawPage);
  EXPECT_EQ(target.CallsOf("Line").size(), 2u);
  // Neither the grey of the disabled part nor its own colour 12 may show up, since in this mode
  // every part uses the one parts colour.
  EXPECT_FALSE(Has(target.CallsOf("Pen"), "Pen solid 1 808080"));
  EXPECT_FALSE(Has(target.CallsOf("Pen"), "Pen solid 1 FF0000"));
  EXPECT_EQ(off->colour, 12);  // the colour is only replaced for the drawing
}

TEST_F(SheetDrawingTest, PartWithoutSymbolIsReportedOnceAfterThePaint) {
  SymbolRecord* line = MakeSymbol("LINE", kSymbolPart, "M(-8,0);V(8,0);L(R,0,0,-10,1,0)");
  AddPart(line, "R1", 100, 100);
  PartRecord* lost = AddPart(line, "R9", 200, 100);
  // The pointer is cleared after the part has been added, so the page holds a part that can be
  // named but not drawn. The other part must still appear.
  lost->symbol = nullptr;
  qv::RecordingTarget target({qv::DeviceKind::Screen, 400, 300, 96, 96, false});
  Begin(&target, 400, 300);
  DrawPageObjects(kDrawPage);
  DrawPageObjects(kDrawPage);
  // Nothing is shown while painting.
  EXPECT_TRUE(messages_->Shown().empty());
  // Two paints met the same part, yet it is queued once. Showing a message during a paint could
  // start another paint, so names are collected and reported afterwards.
  EXPECT_EQ(PendingMissingPartSymbols(), std::vector<std::string>{"R9"});
  EXPECT_TRUE(Has(Texts(target), "R1"));
  EXPECT_EQ(ReportMissingPartSymbols(), 1);
  EXPECT_EQ(messages_->LastText(), "Part R9 symbol pointer NULL");
  // Later paints find the same part: already reported.
  DrawPageObjects(kDrawPage);
  // A reported part is remembered after the queue has been emptied; without that, every repaint
  // would bring the message back.
  EXPECT_EQ(ReportMissingPartSymbols(), 0);
  EXPECT_EQ(messages_->Shown().size(), 1u);
}

TEST_F(SheetDrawingTest, ElbowLines) {
  qv::RecordingTarget target({qv::DeviceKind::Screen, 400, 300, 96, 96, false});
  Begin(&target, 400, 300);
  // Style 1 goes across first and then down, style 2 down first and then across, and style 3 draws
  // nothing here. A leg without length is left out, so the second call gives one line.
  DrawElbowLine(10, 20, 50, 60, 1, 9);
  DrawElbowLine(10, 20, 50, 20, 1, 9);
  DrawElbowLine(10, 20, 50, 60, 2, 9);
  DrawElbowLine(10, 20, 50, 60, 3, 9);
  // Both points have x = 10, so the connector needs just the upright leg.
  const int points[4] = {10, 20, 10, 60};
  DrawElbowConnector(points, 2, 9);
  EXPECT_EQ(target.CallsOf("Line"),
            (std::vector<std::string>{"Line 10 20 50 20", "Line 50 20 50 60", "Line 10 20 50 20", "Line 10 20 10 60",
                                      "Line 10 60 50 60", "Line 10 20 10 60"}));
}

TEST_F(SheetDrawingTest, ViewOriginStaysOnTheSheet) {
  // No paint is set up here, so the visible size is given by hand. Together with the sheet's
  // extent it fixes the furthest origin: 1600 - 400 = 1200 across and 1200 - 300 = 900 down.
  View().gDrawState.visibleWidth = 400;
  View().gDrawState.visibleHeight = 300;
  struct Case {
    int to;
    int origin;
  };
  // The origin is rounded up to a multiple of 16, so 100 becomes 112 and 112 stays. 1190 rounds up
  // to 1200, and 1300 is held at that limit. Close to the left edge the view goes to the edge
  // itself: 20 gives 0, not 32.
  const Case xs[] = {{20, 0}, {100, 112}, {112, 112}, {1190, 1200}, {1300, 1200}};
  for (const Case& c : xs) {
    ScrollViewToX(c.to);
    EXPECT_EQ(View().gViewOrigin.x, c.origin) << c.to;
    EXPECT_EQ(View().gDrawState.viewRight, View().gViewOrigin.x + 400) << c.to;
  }
  // Against the bottom edge, then up to the alignment of two grid steps.
  ScrollViewToY(2000);
  // 2000 is first held at 900, which is not a multiple of 16; rounding up gives 57 * 16 = 912,
  // slightly past the limit.
  EXPECT_EQ(View().gViewOrigin.y, 912);
  View().gDrawState.visibleWidth = 1600;
  // Each direction is judged by itself: the full width of 1600 is now visible, so x returns to 0,
  // while 300 of 1200 units in height leave y alone.
  ResetViewOriginIfFits();
  EXPECT_EQ(View().gViewOrigin.x, 0);
  EXPECT_EQ(View().gViewOrigin.y, 912);
}

TEST_F(SheetDrawingTest, DrawingExtents) {
  int x1, y1, x2, y2;
  AddWire(100, 100, 300, 100);
  // The outputs are set to 0 along with the result, so a caller does not see the wire's
  // coordinates.
  EXPECT_EQ(GetDrawingExtents(&x1, &y1, &x2, &y2), 0);  // wires alone count as empty
  EXPECT_EQ(x2, 0);
  PartRecord* corner = AddResistor("R1", 16, 16);
  EXPECT_EQ(GetDrawingExtents(&x1, &y1, &x2, &y2), 1);
  // The resistor reaches 16 units to the left of its centre, and the margin would take the edge
  // below zero, so it is held at 0.
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  // A wire counts once there is a part, but without a margin: its end at 300 is the edge.
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 100);
  corner->x = 1700;
  GetDrawingExtents(&x1, &y1, &x2, &y2);
  // A part adds its own reach of 16 and the block margin beyond that.
  EXPECT_EQ(x2, 1700 + 16 + kBlockMargin);
}

// ---- Drawing Options ----

TEST_F(SheetDrawingTest, DrawingOptionsShowAndTakeTheSettings) {
  Doc().gBorderStyle = 1;
  Doc().gSheetSize = 0;
  // The runner stands in for the dialog: it gets the state filled from the document, changes it as
  // a user would and returns 1 for OK.
  SetDrawingOptionsRunner([](void*, DrawingOptionsState* s) {
    EXPECT_TRUE(s->Checked(kOptBorderRuler));
    EXPECT_FALSE(s->Checked(kOptBorderNone));
    EXPECT_TRUE(s->Checked(kOptScale1));
    EXPECT_TRUE(s->Checked(kOptSheetFirst));
    EXPECT_TRUE(s->Checked(kOptGrid));
    EXPECT_TRUE(s->Checked(kOptTitleBlock));
    // Marking one button does not clear the others in its group, so the runner clears the old one
    // itself.
    s->Check(kOptBorderRuler, false);
    s->Check(kOptBorderBox, true);
    s->Check(kOptScale1, false);
    s->Check(kOptScale2, true);
    s->Check(kOptSheetFirst, false);
    // The sheet buttons are numbered in the order of the size codes, so the fourth one stands for
    // code 3.
    s->Check(kOptSheetFirst + 3, true);
    s->Check(kOptGrid, false);
    return 1;
  });
  EXPECT_EQ(DrawingOptionsDialog(nullptr), 1);
  EXPECT_EQ(Doc().gBorderStyle, 2);
  EXPECT_EQ(Doc().gSymbolScale, 2);
  EXPECT_EQ(Doc().gSheetSize, 3);
  // Taking a new size also renews the sheet extent and the size text in the title block, and the
  // zoom changes to show the whole sheet.
  EXPECT_EQ(View().gSheetExtent.width, 3200);
  EXPECT_STREQ(Doc().gTitleBlock.size, "Size: C");
  EXPECT_EQ(Doc().gGridDotsShown, 0);
  EXPECT_EQ(Doc().gTitleBlockShown, 1);
  EXPECT_EQ(Doc().gZoomLevel, kZoomFitAll);
  // No border button marked: None; no size marked: unchanged.
  SetDrawingOptionsRunner([](void*, DrawingOptionsState* s) {
    *s = DrawingOptionsState{};
    return 1;
  });
  DrawingOptionsDialog(nullptr);
  // With nothing marked the border falls back to 0 and the scale from 2 to 1, while the sheet size
  // keeps the 3 chosen before.
  EXPECT_EQ(Doc().gBorderStyle, 0);
  EXPECT_EQ(Doc().gSymbolScale, 1);
  EXPECT_EQ(Doc().gSheetSize, 3);
}

TEST_F(SheetDrawingTest, DrawingOptionsRefuseASheetTooSmall) {
  Doc().gSheetSize = 3;
  SetSheetSize();
  // The part lies at x = 1700, within the 3200 of size 3 but beyond the 1600 of size 0 that the
  // runner asks for.
  AddResistor("R1", 1700, 400);
  SetDrawingOptionsRunner([](void*, DrawingOptionsState* s) {
    s->Check(kOptSheetFirst + 3, false);
    s->Check(kOptSheetFirst, true);
    return 1;
  });
  // The result is still 1, as the dialog was confirmed; only the sheet size is refused, and size
  // code and extent both return to their old values.
  EXPECT_EQ(DrawingOptionsDialog(nullptr), 1);
  EXPECT_EQ(messages_->LastText(), "Schematic too large for selected sheet size.\nPrevious sheet size restored");
  EXPECT_EQ(Doc().gSheetSize, 3);
  EXPECT_EQ(View().gSheetExtent.width, 3200);
  // Cancel and a dialog that cannot be shown change nothing.
  Doc().gZoomLevel = kZoom100;
  SetDrawingOptionsRunner([](void*, DrawingOptionsState* s) {
    s->Check(kOptGrid, false);
    // A result of 0 means Cancel: the grid mark cleared in the state must not reach the document.
    return 0;
  });
  EXPECT_EQ(DrawingOptionsDialog(nullptr), 0);
  EXPECT_EQ(Doc().gGridDotsShown, 1);
  SetDrawingOptionsRunner(nullptr);
  EXPECT_EQ(DrawingOptionsDialog(nullptr), 0);
  EXPECT_EQ(messages_->LastText(), "Unable to display dialog");
  EXPECT_EQ(Doc().gZoomLevel, kZoom100);
}

// ---- The fixture page ----

class FixturePageRecordingTest : public PageSheetFixture {};

TEST_F(FixturePageRecordingTest, SheetFrameAndObjectsAtFullSize) {
  BuildPage();
  qv::RecordingTarget target({qv::DeviceKind::Screen, 1600, 1200, 96, 96, false});
  View().gDrawDC = &target;
  SetOutputMapping(1600, 1200, kOutputScreen);
  // At full size with the view at the sheet's corner, one schematic unit is one pixel, so the
  // wires below can be compared by their page coordinates.
  Doc().gZoomLevel = kZoom100;
  SetZoomLevel();
  target.ClearCalls();
  DrawSheetFrame();
  std::vector<std::string> rects = target.CallsOf("Rect");
  EXPECT_EQ(rects, (std::vector<std::string>{"Rect 0 0 1601 1201", "Rect 32 32 1569 1169", "Rect 992 880 1569 1169"}));
  std::vector<std::string> frameTexts = Texts(target);
  // Ten letters and seven numbers, each drawn on two sides, and the seven texts of the title
  // block.
  EXPECT_EQ(frameTexts.size(), 20u + 14u + 7u);
  EXPECT_TRUE(Has(frameTexts, "RC low-pass filter with output buffer"));
  EXPECT_TRUE(Has(frameTexts, "Rev: 2  03-Jun-2024 10:15    Created: 01-Jun-2024"));
  EXPECT_TRUE(Has(frameTexts, "File: /home/qa/projects/rc_filter.sch"));
  EXPECT_GT(target.CallsOf("Pixel").size(), 1000u);  // grid dots on the screen

  // Frame and objects are recorded apart, so that the counts and texts of one cannot be met by the
  // other.
  target.ClearCalls();
  DrawPageObjects(kDrawPage);
  std::vector<std::string> texts = Texts(target);
  for (const char* t : {"V1", "SIN(0 1 1k)", "R1", "10k", "C1", "10n", "U1", "TL071", "IN", "OUT", "VBUF", "BUFFER",
                        "unity-gain buffer", "RC low-pass, fc = 1.59 kHz", ".tran 10u 5m", ".ac dec 20 10 1meg"})
    EXPECT_TRUE(Has(texts, t)) << t;
  std::vector<std::string> lines = target.CallsOf("Line");
  for (const char* wire : {"Line 240 320 240 448", "Line 240 320 400 320", "Line 608 320 768 320",
                           "Line 752 336 752 384", "Line 840 328 960 328"})
    EXPECT_TRUE(Has(lines, wire)) << wire;
  // The two junction dots, and the graphic frame.
  EXPECT_EQ(target.CallsOf("Ellipse").size(), 2u + 1u);  // + the source's circle
  EXPECT_TRUE(Has(target.CallsOf("Rect"), "Rect 160 720 560 864"));
  // An empty queue shows that each part of the fixture page found its symbol during the paint.
  EXPECT_TRUE(PendingMissingPartSymbols().empty());
  View().gDrawDC = nullptr;
}

}  // namespace
