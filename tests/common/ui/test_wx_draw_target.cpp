// The wx drawing target on a bitmap: figures land on the pixels the
// interface promises, fonts get the cell height asked for, turned text is
// placed by its reference point.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/image.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/wx_draw_target.h"
#include "tests/support/gui_test_support.h"

namespace qv {
namespace {

bool IsColour(const wxImage& img, int x, int y, int r, int g, int b) {
  return img.GetRed(x, y) == r && img.GetGreen(x, y) == g && img.GetBlue(x, y) == b;
}

// Bounding box of the pixels that are not white.
DeviceRect InkBox(const wxImage& img, const DeviceRect& area) {
  DeviceRect box{area.right, area.bottom, area.left - 1, area.top - 1};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (!IsColour(img, x, y, 255, 255, 255)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

TEST(WxDrawTarget, FiguresCoverTheirBoxWithoutItsRightAndBottomEdge) {
  wxBitmap bmp(200, 120, 24);
  wxImage img;
  {
    wxMemoryDC dc(bmp);
    WxDrawTarget t(dc, {DeviceKind::Bitmap, false, false});
    t.Clear({255, 255, 255});
    t.SetPen({PenStyle::Solid, 1, {0, 0, 0}});
    t.SetBrush({BrushStyle::Solid, {255, 0, 0}});
    t.DrawRectangle({10, 10, 50, 40});
    t.SetBrush({BrushStyle::Null, {}});
    t.DrawEllipse({60, 10, 100, 50});
    t.SetPixel(150, 100, {0, 0, 255});
    t.SetClip({110, 10, 130, 30});
    t.SetPen({PenStyle::Solid, 1, {0, 128, 0}});
    t.DrawLine(100, 20, 190, 20);
    t.ResetClip();
    dc.SelectObject(wxNullBitmap);
    img = bmp.ConvertToImage();
  }
  qvtest::SaveBitmap(bmp, "wx_draw_target_figures");
  EXPECT_TRUE(IsColour(img, 30, 25, 255, 0, 0));
  EXPECT_EQ(InkBox(img, {0, 0, 58, 60}), (DeviceRect{10, 10, 50, 40}));
  EXPECT_EQ(InkBox(img, {58, 0, 105, 60}), (DeviceRect{60, 10, 100, 50}));
  EXPECT_TRUE(IsColour(img, 150, 100, 0, 0, 255));
  EXPECT_EQ(InkBox(img, {105, 0, 200, 60}), (DeviceRect{110, 20, 130, 21}));
}

// A run of pixels drawn at once lands exactly as the same pixels set one by
// one, smoothed or not, at any mapping, inside the clip.
TEST(WxDrawTarget, PixelRunsMatchSinglePixels) {
  std::vector<DevicePoint> dots;
  for (int x = 3; x < 150; x += 2) dots.push_back({x, 20});         // a dotted grid line
  for (int y = 30; y < 100; y += 3) dots.push_back({40, y});        // a sparser one
  for (int i = 0; i < 40; ++i) dots.push_back({60 + i, 30 + i});    // touching diagonally
  for (int x = 100; x < 140; ++x) dots.push_back({x, 60});          // touching side by side
  dots.push_back({0, 0});
  dots.push_back({159, 109});
  for (const bool smooth : {false, true}) {
    for (const double scale : {1.0, 2.0}) {
      wxImage images[2];
      for (int way = 0; way < 2; ++way) {
        wxBitmap bmp(160, 110, 24);
        {
          wxMemoryDC dc(bmp);
          WxDrawTarget t(dc, {DeviceKind::Bitmap, false, smooth});
          t.Clear({255, 255, 255});
          t.SetPen({PenStyle::Solid, 3, {0, 0, 255}});  // the pen in use stays as it was
          dc.SetUserScale(scale, scale);
          t.SetClip({0, 0, 130, 95});
          if (way == 0) {
            for (const DevicePoint& p : dots) t.SetPixel(p.x, p.y, {200, 30, 0});
          } else {
            t.DrawPixels(dots, {200, 30, 0});
          }
          t.DrawLine(5, 100, 150, 100);
          dc.SelectObject(wxNullBitmap);
        }
        images[way] = bmp.ConvertToImage();
      }
      ASSERT_EQ(images[0].GetSize(), images[1].GetSize());
      int differing = 0;
      for (int y = 0; y < images[0].GetHeight(); ++y)
        for (int x = 0; x < images[0].GetWidth(); ++x)
          if (images[0].GetRed(x, y) != images[1].GetRed(x, y) || images[0].GetGreen(x, y) != images[1].GetGreen(x, y) ||
              images[0].GetBlue(x, y) != images[1].GetBlue(x, y))
            ++differing;
      EXPECT_EQ(differing, 0) << "smoothed " << smooth << ", scale " << scale;
    }
  }
}

// The fitted size is the one the toolkit's own pixel-height font gets.
TEST(WxDrawTarget, FittedPointSizesAreTheToolkits) {
  for (const char* face : {"Liberation Sans", "Liberation Mono", "DejaVu Sans"}) {
    for (const bool italic : {false, true}) {
      for (int pixels : {6, 8, 11, 12, 13, 16, 17, 20, 24, 33, 48, 75}) {
        const wxFont theirs(wxFontInfo(wxSize(0, pixels)).FaceName(face).Italic(italic));
        wxFont prototype(wxFontInfo().FaceName(face).Italic(italic));
        EXPECT_EQ(FittingPointSize(prototype, pixels), theirs.GetPointSize()) << face << " " << pixels << " " << italic;
        EXPECT_EQ(FittingPointSize(prototype, pixels), theirs.GetPointSize()) << "remembered: " << face << " " << pixels;
      }
    }
  }
}

TEST(WxDrawTarget, PositiveFontHeightsAreCellHeights) {
  wxBitmap bmp(50, 50, 24);
  wxMemoryDC dc(bmp);
  WxDrawTarget t(dc, {DeviceKind::Bitmap, false, true});
  for (int h : {15, 18, 36}) {
    FontSpec f;
    f.height = h;
    ASSERT_TRUE(t.SetFont(f));
    EXPECT_NEAR(t.Metrics().height, h, 1) << h;
    EXPECT_NEAR(t.TextExtent("Hg").height, h, 1) << h;
  }
  EXPECT_EQ(WxDrawTarget::ResolveFace("Arial"), "Liberation Sans");
}

// Text drawn before any font was set is in the target's first font, not in
// whatever the DC had.
TEST(WxDrawTarget, FirstTextUsesTheTargetsFirstFont) {
  wxBitmap plain(300, 80, 24), big(300, 80, 24);
  wxMemoryDC plainDc(plain), bigDc(big);
  bigDc.SetFont(wxFontInfo(40).FaceName("DejaVu Serif"));
  WxDrawTarget a(plainDc, {DeviceKind::Bitmap, false, true});
  WxDrawTarget b(bigDc, {DeviceKind::Bitmap, false, true});
  EXPECT_EQ(b.TextExtent("Hg 123").width, a.TextExtent("Hg 123").width);
  EXPECT_EQ(b.Metrics().height, a.Metrics().height);
  b.Clear({255, 255, 255});
  b.DrawText(5, 5, "Hg 123");
  bigDc.SelectObject(wxNullBitmap);
  EXPECT_LE(InkBox(big.ConvertToImage(), {0, 0, 300, 80}).bottom, 5 + a.Metrics().height);
}

TEST(WxDrawTarget, TurnedTextHangsFromItsReferencePoint) {
  wxBitmap bmp(200, 200, 24);
  wxImage img;
  TextSize size;
  {
    wxMemoryDC dc(bmp);
    WxDrawTarget t(dc, {DeviceKind::Bitmap, false, true});
    t.Clear({255, 255, 255});
    FontSpec f;
    f.height = 20;
    f.escapement = 900;
    ASSERT_TRUE(t.SetFont(f));
    size = t.TextExtent("HHHH");
    // Left and top aligned upward text: it rises from (100, 150) and lies
    // to the right of x = 100.
    t.SetTextAlign(TextHAlign::Left, TextVAlign::Top);
    t.DrawText(100, 150, "HHHH");
    dc.SelectObject(wxNullBitmap);
    img = bmp.ConvertToImage();
  }
  qvtest::SaveBitmap(bmp, "wx_draw_target_turned_text");
  DeviceRect ink = InkBox(img, {0, 0, 200, 200});
  EXPECT_GE(ink.left, 100);
  EXPECT_LE(ink.right, 100 + size.height + 1);
  EXPECT_LE(ink.bottom, 151);
  EXPECT_GE(ink.top, 150 - size.width - 1);
  EXPECT_GT(ink.bottom - ink.top, size.width / 2);  // really turned
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Vector pictures take the same calls: an SVG file holds the figures and the
// text, turned text with its rotation.
TEST(WxDrawTarget, DrawsIntoAnSvgPicture) {
  std::string path = qvtest::ScreenshotDir() + "/wx_draw_target.svg";
  {
    wxSVGFileDC dc(wxString::FromUTF8(path.c_str()), 300, 200);
    WxDrawTarget t(dc, {DeviceKind::Vector, false, true});
    t.SetPen({PenStyle::Dash, 2, {0, 0, 255}});
    t.SetBrush({BrushStyle::Null, {}});
    t.DrawRectangle({10, 10, 110, 60});
    t.DrawArc({120, 10, 180, 70}, 0, 180);
    FontSpec f;
    f.height = 18;
    f.escapement = 900;
    ASSERT_TRUE(t.SetFont(f));
    t.DrawText(200, 150, "VOUT");
    t.SetClip({0, 0, 150, 100});
    t.DrawLine(0, 90, 300, 90);
    t.ResetClip();
  }
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  std::string svg = s.str();
  EXPECT_NE(svg.find("<rect"), std::string::npos);
  EXPECT_NE(svg.find("VOUT"), std::string::npos);
  EXPECT_NE(svg.find("rotate"), std::string::npos);
  EXPECT_NE(svg.find("clip"), std::string::npos);
}

}  // namespace
}  // namespace qv
