// The symbol sheet drawn through the wx target into a bitmap, saved for
// review; the recording target's test of the same sheet checks the numbers.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/drawing/symbol_sheet.h"
#include "tests/support/gui_test_support.h"

namespace {

class SymbolDrawingTest : public SymbolSheetFixture {};

TEST_F(SymbolDrawingTest, EightOrientationsOnABitmap) {
  BuildSheet();
  wxBitmap bmp(SheetWidth(), SheetHeight(), 24);
  int inked = 0;
  {
    wxMemoryDC dc(bmp);
    {
      qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
      View().gDrawDC = &target;
      SetOutputMapping(SheetWidth(), SheetHeight(), kOutputScreen);
      View().gSheetExtent.width = SheetWidth();
      View().gSheetExtent.height = SheetHeight();
      UpdateViewExtents();
      DrawSheet();
      View().gDrawDC = nullptr;
    }
    dc.SelectObject(wxNullBitmap);
  }
  std::string path = qvtest::SaveBitmap(bmp, "schematic_symbols_eight_orientations");
  EXPECT_FALSE(path.empty());
  // Each part left ink inside its own box.
  wxImage img = bmp.ConvertToImage();
  for (const PartRecord* p : parts_) {
    bool ink = false;
    for (int y = p->y + p->box.y1; y <= p->y + p->box.y2 && !ink; ++y)
      for (int x = p->x + p->box.x1; x <= p->x + p->box.x2 && !ink; ++x)
        if (img.GetRed(x, y) < 100 && img.GetGreen(x, y) < 100) ink = true;
    EXPECT_TRUE(ink) << p->reference;
    inked += ink;
  }
  EXPECT_EQ(inked, static_cast<int>(parts_.size()));
}

}  // namespace
