// The pixel memory of a bitmap is the one its pictures are in, and making
// it ready leaves what it holds as it was.
#include "common/ui/wx_bitmap_memory.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

namespace {

TEST(BitmapMemory, IsThePicturesAndKeepsItWhenMadeReady) {
  wxBitmap bitmap(90, 40, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    const std::span<unsigned char> pixels = qv::BitmapPixelMemory(dc);
    ASSERT_GE(pixels.size(), 90u * 40u * 4u);
    qv::MakeMemoryReady(pixels);
    // Blue in every pixel of the memory: 32-bit pixels, blue in the low byte.
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0);
  }
  const wxImage image = bitmap.ConvertToImage();
  for (const wxPoint p : {wxPoint(0, 0), wxPoint(45, 20), wxPoint(89, 39)})
    EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)), *wxBLUE) << p.x;
}

}  // namespace
