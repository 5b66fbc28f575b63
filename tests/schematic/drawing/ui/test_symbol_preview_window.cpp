// The symbol preview as the toolkit paints it into a dialog's preview area:
// every symbol of the default library shows whole, its pin numbers beyond
// the pin ends included, in the Insert Part preview and in a small one.
#include <gtest/gtest.h>

#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_index.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "tests/support/gui_test_support.h"

namespace {

// The rows and columns of the painted preview that hold ink.
struct Ink {
  int top = -1, bottom = -1, left = -1, right = -1;
};

wxImage PaintedPreview(int width, int height, int axes, const std::string& name = "") {
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
    PaintSymbolPreview(&target, width, height, axes);
  }
  if (!name.empty()) qvtest::SaveBitmap(bitmap, name);
  return bitmap.ConvertToImage();
}

bool Is(const wxImage& image, int x, int y, qv::DrawColour c) {
  return image.GetRed(x, y) == c.r && image.GetGreen(x, y) == c.g && image.GetBlue(x, y) == c.b;
}

// The axes' green, also where a line between two pixels is shared by both.
bool Greenish(const wxImage& image, int x, int y) {
  return image.GetGreen(x, y) - image.GetRed(x, y) > 60 && image.GetGreen(x, y) - image.GetBlue(x, y) > 60;
}

// Paints the preview; saves the picture for review under name when given.
Ink PaintedInk(int width, int height, const std::string& name = "") {
  const wxImage image = PaintedPreview(width, height, 0, name);
  Ink ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200) continue;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
    }
  return ink;
}

TEST(SymbolPreviewWindow, EverySymbolOfTheDefaultLibraryShowsWhole) {
  ScopedSchematicState state;
  SetDrawingDefaults();
  SymbolTableInit(0);
  LoadApplicationSymbols();
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  int checked = 0;
  for (int i = 0; i < Session().gSymbolLibrary.count; ++i) {
    const std::string name = Session().gSymbolIndex[i].name;
    SCOPED_TRACE(name);
    SymbolRecord* symbol = LoadSymbolAtIndex(-1, name.c_str(), -1);
    ASSERT_NE(symbol, nullptr);
    SetSymbolPreview(symbol);
    // Insert Part's preview, and one of the small previews.
    for (const auto& [width, height] : {std::pair{300, 200}, std::pair{120, 90}}) {
      const bool shown = width == 300 && (name == "CV" || name == "OPAMP5");
      const Ink ink = PaintedInk(width, height, shown ? "schematic_symbol_preview_" + name : "");
      ASSERT_GE(ink.top, 0) << "nothing painted";
      EXPECT_GT(ink.top, 0) << width << "x" << height << ": cut at the top";
      EXPECT_LT(ink.bottom, height - 1) << width << "x" << height << ": cut at the bottom";
      EXPECT_GT(ink.left, 0) << width << "x" << height << ": cut at the left";
      EXPECT_LT(ink.right, width - 1) << width << "x" << height << ": cut at the right";
    }
    ++checked;
  }
  ClearSymbolPreview();
  EXPECT_GT(checked, 30);
}

// The symbol editor's preview: the symbol's axes dotted from edge to edge
// through its 0,0, and grid dots every 8 units in all four quadrants; the
// other previews show neither.
TEST(SymbolPreviewWindow, TheEditorsPreviewShowsTheAxesAndTheGrid) {
  ScopedSchematicState state;
  SetDrawingDefaults();
  SymbolTableInit(0);
  LoadApplicationSymbols();
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  SymbolRecord* symbol = LoadSymbolAtIndex(-1, "R", -1);
  ASSERT_NE(symbol, nullptr);
  SetSymbolPreview(symbol);
  constexpr int kWidth = 300, kHeight = 200;
  ASSERT_EQ(GetDrawColour(10).g, 255);
  const qv::DrawColour dot = GetDrawColour(View().gDrawColours.gridDots);
  for (const int axes : {1, 0}) {
    SCOPED_TRACE(axes);
    const wxImage image = PaintedPreview(kWidth, kHeight, axes, axes ? "schematic_symbol_editor_preview" : "");
    // A dotted column and row of the axes' green from edge to edge.
    int axisColumns = 0, axisRows = 0;
    for (int x = 0; x < kWidth; ++x) {
      int n = 0, top = 0, bottom = 0;
      for (int y = 0; y < kHeight; ++y) n += Greenish(image, x, y);
      for (int y = 0; y < 4; ++y) top += Greenish(image, x, y), bottom += Greenish(image, x, kHeight - 1 - y);
      if (n > kHeight / 4 && top && bottom) ++axisColumns;
    }
    for (int y = 0; y < kHeight; ++y) {
      int n = 0, left = 0, right = 0;
      for (int x = 0; x < kWidth; ++x) n += Greenish(image, x, y);
      for (int x = 0; x < 4; ++x) left += Greenish(image, x, y), right += Greenish(image, kWidth - 1 - x, y);
      if (n > kWidth / 4 && left && right) ++axisRows;
    }
    // Dots in each quadrant around the picture's middle.
    int quadrants[4] = {};
    const qv::DrawColour white{255, 255, 255};
    for (int y = 1; y + 1 < kHeight; ++y)
      for (int x = 1; x + 1 < kWidth; ++x)
        if (Is(image, x, y, dot) && Is(image, x - 1, y, white) && Is(image, x + 1, y, white) &&
            Is(image, x, y - 1, white) && Is(image, x, y + 1, white))
          ++quadrants[(x < kWidth / 2 ? 0 : 1) + (y < kHeight / 2 ? 0 : 2)];
    if (axes) {
      EXPECT_GE(axisColumns, 1);
      EXPECT_GE(axisRows, 1);
      for (int q : quadrants) EXPECT_GT(q, 10);
    } else {
      EXPECT_EQ(axisColumns, 0);
      EXPECT_EQ(axisRows, 0);
      for (int q : quadrants) EXPECT_EQ(q, 0);
    }
  }
  ClearSymbolPreview();
}

}  // namespace
