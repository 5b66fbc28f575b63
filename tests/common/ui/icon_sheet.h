// A contact sheet of a program's tool bar pictures for review: each picture
// four times its size on a light bar, as the tool bar shows it.
#pragma once

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "tests/support/gui_test_support.h"

namespace qvtest {

// Checks that every picture is 16 x 16 and neither empty nor a filled
// block, and saves the sheet under name; the path, or empty on failure.
inline std::string SaveIconSheet(const std::vector<wxBitmap>& icons, const std::string& name) {
  constexpr int kScale = 4, kCell = 18 * kScale;
  wxImage sheet(static_cast<int>(icons.size()) * kCell, kCell);
  sheet.SetRGB(wxRect(0, 0, sheet.GetWidth(), sheet.GetHeight()), 240, 240, 240);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    wxImage icon = icons[i].ConvertToImage();
    EXPECT_EQ(icon.GetWidth(), 16) << i;
    EXPECT_EQ(icon.GetHeight(), 16) << i;
    if (icon.GetWidth() != 16 || icon.GetHeight() != 16 || !icon.HasAlpha()) continue;
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) opaque += icon.GetAlpha(x, y) ? 1 : 0;
    EXPECT_GT(opaque, 20) << i;
    EXPECT_LT(opaque, 200) << i;
    wxImage big = icon.Scale(16 * kScale, 16 * kScale, wxIMAGE_QUALITY_NEAREST);
    const int left = static_cast<int>(i) * kCell + kScale;
    for (int y = 0; y < big.GetHeight(); ++y)
      for (int x = 0; x < big.GetWidth(); ++x)
        if (big.GetAlpha(x, y))
          sheet.SetRGB(left + x, kScale + y, big.GetRed(x, y), big.GetGreen(x, y), big.GetBlue(x, y));
  }
  return SaveBitmap(wxBitmap(sheet), name);
}

}  // namespace qvtest
