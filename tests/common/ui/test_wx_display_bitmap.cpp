// A picture kept on the display: what the window shows is the bitmap, pixel
// for pixel, on the first paint, on a repaint of a part from the display's
// copy, and after the bitmap changed; a DC that is no window's gets the
// bitmap drawn as before.
#include "common/ui/wx_display_bitmap.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <string>

#include "tests/support/gui_test_support.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Colours that tell every row and column apart, and a line that is not
// straight in either direction.
wxBitmap Pattern(int seed) {
  wxImage image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      image.SetRGB(x, y, static_cast<unsigned char>((x + seed) & 255), static_cast<unsigned char>((y * 3) & 255),
                   static_cast<unsigned char>((x * y + seed * 7) & 255));
  wxBitmap bitmap(image, 24);
  wxMemoryDC dc(bitmap);
  dc.SetPen(wxPen(*wxBLACK, 3));
  dc.DrawLine(10, 190, 300, 20 + seed);
  return bitmap;
}

// The first pixel where the two differ, as "x,y"; empty when none does.
std::string FirstDifference(const wxImage& shown, const wxBitmap& expected, int width, int height) {
  const wxImage want = expected.ConvertToImage();
  if (!shown.IsOk() || shown.GetWidth() < width || shown.GetHeight() < height) return "no capture";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (shown.GetRed(x, y) != want.GetRed(x, y) || shown.GetGreen(x, y) != want.GetGreen(x, y) ||
          shown.GetBlue(x, y) != want.GetBlue(x, y))
        return std::to_string(x) + "," + std::to_string(y);
  return {};
}

class PictureWindow : public wxWindow {
 public:
  PictureWindow(wxWindow* parent, wxPoint at, wxSize size) : wxWindow(parent, wxID_ANY, at, size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      const wxSize client = GetClientSize();
      picture.Paint(dc, bitmap, client.x, client.y);
      ++paints;
    });
  }
  qv::DisplayBitmap picture;
  wxBitmap bitmap;
  int paints = 0;
};

TEST(DisplayBitmap, WindowShowsTheBitmapFromTheDisplaysCopy) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Display bitmap", wxPoint(40, 40), wxSize(480, 360));
  frame->SetBackgroundColour(*wxWHITE);
  // Away from the frame's corner, and smaller than the bitmap in height.
  auto* window = new PictureWindow(frame, wxPoint(37, 21), wxSize(kWidth, kHeight - 30));
  window->bitmap = Pattern(0);
  frame->Show();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return window->paints > 0 && window->IsShownOnScreen(); }, 3000));
  qvtest::PumpEvents(100);
  EXPECT_TRUE(window->picture.HasCopy()) << "painted without the display's copy";
  EXPECT_EQ(FirstDifference(qvtest::CaptureWindowNow(window), window->bitmap, kWidth, kHeight - 30), "");

  // A part painted again comes from the copy, in its place.
  const int before = window->paints;
  const wxRect part(50, 40, 120, 70);
  window->RefreshRect(part);
  window->Update();
  EXPECT_GT(window->paints, before);
  EXPECT_EQ(FirstDifference(qvtest::CaptureWindowNow(window), window->bitmap, kWidth, kHeight - 30), "");

  // A new picture is sent anew.
  window->bitmap = Pattern(90);
  window->picture.Forget();
  window->Refresh();
  window->Update();
  EXPECT_TRUE(window->picture.HasCopy());
  EXPECT_EQ(FirstDifference(qvtest::CaptureWindowNow(window), window->bitmap, kWidth, kHeight - 30), "");

  frame->Destroy();
  qvtest::PumpEvents(100);
}

TEST(DisplayBitmap, BitmapTargetGetsTheBitmapDrawn) {
  wxBitmap bitmap = Pattern(40);
  wxBitmap target(kWidth, kHeight, 24);
  qv::DisplayBitmap picture;
  {
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    picture.Paint(dc, bitmap, kWidth, kHeight);
  }
  EXPECT_FALSE(picture.HasCopy());
  EXPECT_EQ(FirstDifference(target.ConvertToImage(), bitmap, kWidth, kHeight), "");
}

}  // namespace
