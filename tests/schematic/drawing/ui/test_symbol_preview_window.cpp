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

// Paints the preview; saves the picture for review under name when given.
Ink PaintedInk(int width, int height, const std::string& name = "") {
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
    PaintSymbolPreview(&target, width, height, 0);
  }
  if (!name.empty()) qvtest::SaveBitmap(bitmap, name);
  const wxImage image = bitmap.ConvertToImage();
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

}  // namespace
