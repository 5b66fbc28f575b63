// The fixture page drawn through the wx target into bitmaps, at 100 % and
// at Fit Page, saved for review; the test checks that the sheet, the
// border, the title block and every part left their ink where they belong.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/drawing/page_sheet.h"
#include "tests/support/gui_test_support.h"

namespace {

class PageDrawingTest : public PageSheetFixture {
 protected:
  wxBitmap Paint(int width, int height, int zoomLevel) {
    wxBitmap bmp(width, height, 24);
    wxMemoryDC dc(bmp);
    // The window's own colour around the sheet.
    dc.SetBackground(wxBrush(wxColour(160, 160, 160)));
    dc.Clear();
    {
      qv::WxDrawTarget target(dc, {qv::DeviceKind::Screen, false, true});
      PaintPage(&target, width, height, kOutputScreen, zoomLevel);
    }
    dc.SelectObject(wxNullBitmap);
    return bmp;
  }

  // Dark pixels (ink) inside a box of the image.
  static int Ink(const wxImage& img, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, img.GetHeight()); ++y)
      for (int x = std::max(x1, 0); x < std::min(x2, img.GetWidth()); ++x)
        if (img.GetRed(x, y) < 100 && img.GetGreen(x, y) < 100) ++n;
    return n;
  }
};

TEST_F(PageDrawingTest, FixturePageAtFullSizeAndFitPage) {
  BuildPage();
  // 100 %: a bitmap as large as the A sheet shows all of it, one pixel a unit.
  wxBitmap full = Paint(1600, 1200, kZoom100);
  EXPECT_FALSE(qvtest::SaveBitmap(full, "schematic_page_fixture_100").empty());
  wxImage img = full.ConvertToImage();
  // The sheet is white paper; the ruler's frame and zone letters are drawn.
  EXPECT_EQ(img.GetRed(300, 600), 255);
  EXPECT_GT(Ink(img, 0, 0, 1600, 32), 100);     // top margin: ticks and letters
  EXPECT_GT(Ink(img, 0, 0, 32, 1200), 100);     // left margin: ticks and numbers
  EXPECT_GT(Ink(img, 992, 936, 1568, 1168), 500);  // the title block
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
    EXPECT_GT(Ink(img, p->x + p->box.x1, p->y + p->box.y1, p->x + p->box.x2 + 1, p->y + p->box.y2 + 1), 10)
        << p->reference;
  EXPECT_TRUE(PendingMissingPartSymbols().empty());

  // Fit Page: the whole sheet in a window of 800 x 600.
  wxBitmap fit = Paint(800, 600, kZoomFitPage);
  EXPECT_FALSE(qvtest::SaveBitmap(fit, "schematic_page_fixture_fit").empty());
  wxImage small = fit.ConvertToImage();
  EXPECT_GT(Ink(small, 496, 468, 784, 584), 200);  // the title block, halved
  EXPECT_GT(Ink(small, 100, 140, 320, 300), 30);  // the filter
}

}  // namespace
