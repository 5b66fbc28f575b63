// The drawing context: colours, coordinates, pens, fonts, text and grid
// dots by output mode, on the recording target.
#include "schematic/drawing/drawing_context.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/recording_target.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// Exercises the drawing context by setting the shared view state, calling one drawing function and
// reading back either that state or the lines recorded by the target. The functions draw on
// whatever target gDrawDC points to, so the fixture puts its own recording target there for the
// length of each test. Tests that need a different device point gDrawDC at a local target instead.
// A paint is set up in a fixed order of output mapping, then view extents, then an emptied record,
// so that the recorded calls come from the code under test.
class DrawingContextTest : public SchematicFixture {
 protected:
  void SetUp() override {
    SchematicFixture::SetUp();
    View().gDrawDC = &target_;
  }
  void TearDown() override {
    // The pointer goes before the base class takes down the shared state, and before target_ is
    // destroyed with the fixture, so nothing is left pointing at a dead target.
    View().gDrawDC = nullptr;
    SchematicFixture::TearDown();
  }
  // The mapping comes first because the view extents are worked out from the client size it sets.
  // Clearing the calls last drops the pens, fonts and colours chosen by the set-up itself.
  void Paint(int mode, int width = 1600, int height = 1200) {
    SetOutputMapping(width, height, mode);
    UpdateViewExtents();
    target_.ClearCalls();
  }
  qv::RecordingTarget target_;
};

TEST_F(DrawingContextTest, ColoursOutsideTheTableAreLightGrey) {
  EXPECT_EQ(GetDrawColour(16), (qv::DrawColour{192, 192, 192}));
  EXPECT_EQ(GetDrawColour(-1), (qv::DrawColour{192, 192, 192}));
  EXPECT_EQ(GetDrawColour(9), (qv::DrawColour{0, 0, 255}));
  // A colour reference keeps blue in the high byte and red in the low one, so pure blue (0, 0,
  // 255) becomes 0x00FF0000.
  EXPECT_EQ(GetDrawColour(9).ToColorRef(), 0x00FF0000u);
  qv::RecordingTarget mono(qv::DeviceInfo{qv::DeviceKind::Bitmap, 100, 100, 96, 96, true});
  View().gDrawDC = &mono;
  // The last field of the device info makes this target monochrome. Blue then comes back as black
  // in the current mode, but not once the mode is a metafile.
  EXPECT_EQ(GetDrawColour(9), (qv::DrawColour{0, 0, 0}));  // the device's nearest
  View().gOutputMode = kOutputMetafile;
  EXPECT_EQ(GetDrawColour(9), (qv::DrawColour{0, 0, 255}));  // pictures keep the table colour
}

TEST_F(DrawingContextTest, SchematicAndDeviceCoordinates) {
  View().gViewOrigin = {160, 80};
  int dx, dy, x, y;
  SchematicToDevice(200, 100, &dx, &dy);
  // At scale 1 the view origin is simply taken off: 200 - 160 = 40 and 100 - 80 = 20. The way back
  // adds it again.
  EXPECT_EQ(dx, 40);
  EXPECT_EQ(dy, 20);
  DeviceToSchematic(40, 20, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  View().gDrawScale = {0.75, 0.75};
  SchematicToDeviceDX(10, &dx);
  // 10 * 0.75 is 7.5, and the fraction is dropped, not rounded up.
  EXPECT_EQ(dx, 7);
  View().gDrawScale = {0.5, 0.5};
  View().gDrawState.deviceOffsetX = 3;
  SchematicToDevice(150, 80, &dx, &dy);
  // (150 - 160) * 0.5 is -5; the device offset of 3 is added after scaling, which gives -2.
  EXPECT_EQ(dx, -5 + 3);  // truncated towards zero before the offset
  struct Snap {
    // The grid step is 8 and a half step goes up: 12 gives 16, 11 gives 8 and 4 gives 8, while 3
    // falls to 0. Below zero the half also goes up, so -12 gives -8 and -4 gives 0.
    int x, y, sx, sy;
  } snaps[] = {{12, 11, 16, 8}, {4, 4, 8, 8}, {3, 3, 0, 0}, {-12, -4, -8, 0}};
  for (const Snap& s : snaps) {
    int a = s.x, b = s.y;
    SnapToGrid(&a, &b);
    EXPECT_EQ(a, s.sx);
    EXPECT_EQ(b, s.sy);
  }
}

TEST_F(DrawingContextTest, PenValuesOutOfRangeAreIgnored) {
  Paint(kOutputScreen);
  target_.RecordState(true);
  SetPen(1, 3, 12);
  SetPen(10, 0, 20);  // solid, width and colour as before
  SetPenWidth(51);
  SetPenWidth(0);
  SetPenColour(12);   // unchanged: no new pen
  SetPenStyle(5);
  // Six calls leave three pens. A width of 0 or 51 and a colour of 20 keep the value in force, so
  // the second pen still has width 3 and colour 12.
  EXPECT_EQ(target_.CallsOf("Pen"), (std::vector<std::string>{"Pen dash 3 FF0000", "Pen solid 3 FF0000",
                                                              "Pen null 3 FF0000"}));
  ReleasePen();
  EXPECT_EQ(View().gDrawDC->Pen(), qv::PenSpec{});
}

TEST_F(DrawingContextTest, PenWidthsByOutput) {
  struct Case {
    int mode;
    int dpi;
    int height;
    int sheet;
    int printerPen;
    int width;
    // The printer rows with no fixed pen fit width * (dpi / 150 + 1): 600 dpi gives 5, 1200 gives
    // 9, and width 2 at 300 dpi gives 2 * 3 = 6. A printerPen of 2 replaces that factor. For
    // pictures the sheet size counts as well as the height: a metafile 5000 high gives 9 on sheet
    // 0, but one 9000 high gives 6 on sheet 4. Width 0 still comes out as 1.
    int scaled;
  } cases[] = {
      {kOutputScreen, 96, 1200, 0, 0, 1, 1},      {kOutputPrinter, 600, 6600, 0, 0, 1, 5},
      {kOutputPrinter, 1200, 6600, 0, 0, 1, 9},   {kOutputPrinter, 300, 3300, 0, 0, 2, 6},
      {kOutputPrinter, 600, 6600, 0, 2, 1, 2},    {kOutputMetafile, 96, 9000, 4, 0, 1, 6},
      {kOutputMetafile, 96, 5000, 0, 0, 1, 9},    {kOutputMetafile, 96, 2000, 0, 0, 1, 6},
      {kOutputBitmap, 96, 3500, 0, 0, 1, 5},      {kOutputBitmap, 96, 480, 1, 0, 1, 1},
      {kOutputBitmap, 96, 2500, 2, 0, 1, 3},      {kOutputBitmap, 96, 12001, 5, 0, 1, 5},
      {kOutputMonoBitmap, 96, 9000, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Height and resolution belong to the device, so each row needs a target of its own.
    qv::RecordingTarget t(qv::DeviceInfo{qv::DeviceKind::Printer, 1000, c.height, c.dpi, c.dpi, false});
    View().gDrawDC = &t;
    Doc().gSheetSize = static_cast<std::int16_t>(c.sheet);
    View().gDrawState.printerPenWidth = c.printerPen;
    SetOutputMapping(1000, c.height, c.mode);
    EXPECT_EQ(ScalePenWidth(c.width), c.scaled) << c.mode << " " << c.dpi << " " << c.height;
  }
  // The last row's target died with the loop body, so gDrawDC must go back to the fixture's
  // target.
  View().gDrawDC = &target_;
}

TEST_F(DrawingContextTest, OutputModesChooseTheColourSlots) {
  View().gDrawState.overrides.wire = 4;
  View().gDrawState.overrides.label = 13;
  Paint(kOutputScreen);
  EXPECT_EQ(View().gDrawColours.wires, 4);
  EXPECT_EQ(View().gDrawColours.labels, 13);
  EXPECT_EQ(View().gDrawColours.gridDots, 7);
  for (int mode : {kOutputPrinter, kOutputMetafile, kOutputMonoBitmap}) {
    // Going back to the screen first brings the overrides 4 and 13 into the slots again, so each
    // mode has to replace them itself and cannot pass on what the mode before it left.
    Paint(kOutputScreen);
    Paint(mode);
    EXPECT_EQ(View().gDrawColours.background, 15);
    EXPECT_EQ(View().gDrawColours.wires, 0);
    EXPECT_EQ(View().gDrawColours.labels, 0);
    EXPECT_EQ(View().gDrawColours.highlight, 12);  // not a black-on-white slot
  }
  Paint(kOutputPrinter, 5000, 6000);
  // The printer page keeps margins: 5000 / 50 = 100 across and 6000 / 20 = 300 down. The client
  // width loses the side margin twice, 5000 - 2 * 100 = 4800.
  EXPECT_EQ(View().gDrawState.deviceOffsetX, 100);
  EXPECT_EQ(View().gDrawState.deviceOffsetY, 300);
  EXPECT_EQ(View().gDrawState.clientWidth, 4800);
}

TEST_F(DrawingContextTest, TextAlignmentAndBaseLineCentring) {
  Paint(kOutputScreen);
  SetTextAlignment(-1, 2);
  // The two directions are checked apart: -1 leaves the horizontal value at 0, while the vertical
  // 2 in the same call is taken.
  EXPECT_EQ(View().gTextAlign.h, 0);
  EXPECT_EQ(View().gTextAlign.v, 2);
  SetTextAlignment(2, 1);
  DrawTextAt(100, 50, "OUT");
  // Centred text is drawn from its base line, moved down by four tenths of the character height in
  // whole numbers; a height of 18 gives 72 / 10 = 7. A vertical font gets no such shift, as the
  // second half shows.
  int shift = View().gFontState.charHeight * 4 / 10;
  EXPECT_EQ(target_.CallsOf("Text"), (std::vector<std::string>{"Text 100 " + std::to_string(50 + shift) +
                                                               " right baseline \"OUT\""}));
  SetFontVertical(1);
  target_.ClearCalls();
  DrawTextAt(100, 50, "OUT");
  EXPECT_EQ(target_.CallsOf("Text"), (std::vector<std::string>{"Text 100 50 right baseline \"OUT\""}));
}

TEST_F(DrawingContextTest, MeasuringText) {
  Paint(kOutputScreen);
  // Starting from -1 shows that the sizes are written as 0 even when the result is 0.
  int w = -1, h = -1;
  EXPECT_EQ(MeasureText("", &w, &h), 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  // Base height 18 at scale 1: a cell of 18, characters 9 wide (fixed metrics).
  EXPECT_EQ(MeasureText("abcd\r\nab", &w, &h), 1);
  // The width is that of the longest line, 4 * 9 = 36, and the height is two lines of 18. The
  // carriage return and line feed count as one break.
  EXPECT_EQ(w, 36);
  EXPECT_EQ(h, 36);
  View().gDrawState.zoomX = View().gDrawState.zoomY = 2.0;  // a font of 9, characters 4 wide on the device
  UpdateViewExtents();
  EXPECT_EQ(MeasureText("abcd", &w, &h), 1);
  // The size is measured in device units and scaled back: 4 characters * 4 * 2 = 32. It is not 36
  // because the device font has whole-number widths. The height is 9 * 2 = 18.
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 18);
  Paint(kOutputMetafile);
  EXPECT_EQ(MeasureText("abcd", &w, &h), 1);
  // For a metafile the result is 1 although both sizes are 0, so a caller cannot take the result
  // as proof of a usable size.
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(DrawingContextTest, FontSizesFollowScaleAndOutput) {
  target_.RecordState(true);
  Paint(kOutputScreen);
  EXPECT_EQ(View().gDrawDC->Font().height, 18);
  Doc().gSymbolScale = 2;
  ResetPartFont();
  EXPECT_EQ(View().gDrawDC->Font().height, 36);
  Paint(kOutputBitmap);  // colour pictures get 0.9 of the size
  // 18 * 0.9 is 16.2, cut to 16. The symbol scale is still 2 but does not show here: it reaches
  // the font through ResetPartFont, not through the mapping.
  EXPECT_EQ(View().gDrawDC->Font().height, 16);
  View().gDrawDC = &target_;
  target_.FailFonts(true);
  SetFontSize(40);
  EXPECT_EQ(messages_->LastText(), "Cannot load font Arial");
  target_.FailFonts(false);
}

TEST_F(DrawingContextTest, FontSettingsKeepTheDefaultAsDEFAULT) {
  // The process id keeps test runs that share the temporary directory out of each other's files.
  std::string dir = testing::TempDir() + "/qv_fonts_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::string ini = dir + "/QUORVANE.INI";
  {
    std::ofstream f(ini);
    f << "[Other]\nKeep=1\n[Schematic]\nLastFontName=default\n";
  }
  ResetDefaultFont();
  ReadFontSettings(ini.c_str(), "Schematic");
  // The name is matched without regard to case: "default" in small letters means that there is no
  // saved font. It is written back in capitals, and the other section's entry survives the write.
  EXPECT_EQ(View().gFontState.savedAvailable, 0);
  WriteFontSettings(ini.c_str(), "Schematic");
  {
    std::ifstream f(ini);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find("LastFontName=DEFAULT"), std::string::npos);
    EXPECT_NE(s.str().find("LastFontSize=18 0 0 0 400"), std::string::npos);
    EXPECT_NE(s.str().find("Keep=1"), std::string::npos);
  }
  {
    std::ofstream f(ini);
    // The size line starts with the height and ends with the weight, so 24 and 700 come back below
    // as baseHeight and weight. The last option, 49, is the pitch and family.
    f << "[Schematic]\nLastFontName=Courier New\nLastFontSize=24 0 0 0 700\nLastFontOptions=1 1 1 0 3 2 1 49\n";
  }
  ReadFontSettings(ini.c_str(), "Schematic");
  ASSERT_EQ(View().gFontState.savedAvailable, 1);
  EXPECT_STREQ(View().gFontState.saved.faceName, "Courier New");
  EXPECT_EQ(View().gFontState.saved.weight, 700);
  EXPECT_EQ(View().gFontState.saved.italic, 1);
  EXPECT_EQ(View().gFontState.saved.underline, 0);  // read for the record, not taken
  EXPECT_EQ(View().gFontState.saved.pitchAndFamily, 49);
  Paint(kOutputScreen);
  ApplySavedFont();
  EXPECT_EQ(View().gFontState.baseHeight, 24);
  // While the saved font is in use userFont is -1; the command for the default font sets it to 0
  // and raises defaultFont.
  EXPECT_EQ(View().gFontState.userFont, -1);
  EXPECT_EQ(View().gDrawDC->Font().face, "Courier New");
  DefaultFontCommand();
  EXPECT_EQ(View().gFontState.userFont, 0);
  EXPECT_EQ(View().gFontState.defaultFont, 1);
  std::filesystem::remove_all(dir);
}

TEST_F(DrawingContextTest, GridDotsAreThinnedOut) {
  Paint(kOutputScreen, 64, 64);  // 64 x 64 units visible at 100 %
  DrawGridDots();
  std::vector<std::string> dots = target_.CallsOf("Pixel");
  // Every 16 units, skipping the origin row and column: 16, 32, 48, 64 (and 65 at the bottom end).
  EXPECT_EQ(dots.size(), 16u);
  // Four columns by four rows make the 16 dots; the 65 at the bottom end adds none, as it is not a
  // multiple of 16.
  EXPECT_EQ(dots.front(), "Pixel 16 16 C0C0C0");
  View().gDrawState.zoomX = View().gDrawState.zoomY = 8.0;  // 16 units are 2 pixels: every 128 units
  View().gDrawState.clientWidth = View().gDrawState.clientHeight = 100;
  UpdateViewExtents();
  target_.ClearCalls();
  DrawGridDots();
  EXPECT_EQ(target_.CallsOf("Pixel").front(), "Pixel 16 16 C0C0C0");
  // The dots run down a column before moving right. At zoom 8 the first two lie at 128, 128 and
  // 128, 256 in schematic units, which are 16, 16 and 16, 32 on the device.
  EXPECT_EQ(target_.CallsOf("Pixel")[1], "Pixel 16 32 C0C0C0");
  View().gDrawState.zoomX = View().gDrawState.zoomY = 2.0;  // 8 pixels: every 32 units
  UpdateViewExtents();
  target_.ClearCalls();
  DrawGridDots();
  // 32 units at zoom 2 are again 16 pixels, so the device positions match those at zoom 8 although
  // the step in schematic units is a quarter as long.
  EXPECT_EQ(target_.CallsOf("Pixel")[1], "Pixel 16 32 C0C0C0");
  EXPECT_EQ(target_.CallsOf("Pixel")[0], "Pixel 16 16 C0C0C0");
  View().gOutputMode = kOutputPrinter;
  target_.ClearCalls();
  DrawGridDots();
  EXPECT_TRUE(target_.CallsOf("Pixel").empty());
}

TEST_F(DrawingContextTest, SheetSizes) {
  struct Case {
    // Code 9 is outside the table and gets the size and the text of code 0.
    int code, width, height;
  } cases[] = {{0, 1600, 1200}, {1, 1200, 1600}, {5, 6720, 5120}, {7, 1440, 2560}, {9, 1600, 1200}};
  for (const Case& c : cases) {
    Doc().gSheetSize = static_cast<std::int16_t>(c.code);
    SetSheetSize();
    EXPECT_EQ(View().gSheetExtent.width, c.width);
    EXPECT_EQ(View().gSheetExtent.height, c.height);
  }
  EXPECT_STREQ(SheetSizeText(9), "Size: A");
  EXPECT_STREQ(SheetSizeText(6), "Size: LGL");
  EXPECT_EQ(View().gMetafileExtentWidth, 4800);
  EXPECT_EQ(View().gMetafileExtentHeight, 6400);
}

}  // namespace
