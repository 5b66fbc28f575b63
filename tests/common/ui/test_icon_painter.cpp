// Letter pictures: colours by letter, the program's own first, layers
// painted over each other where they have a colour, clipped to the picture.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "common/ui/icon_painter.h"

namespace qv {
namespace {

wxColour At(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), image.GetAlpha(x, y));
}

TEST(IconPainter, LayersPaintWhereTheyHaveColour) {
  constexpr const char* kBase[] = {"kw.", "Bz."};
  constexpr const char* kBadge[] = {".G", "GG"};
  constexpr IconColour kOwn[] = {{'B', 1, 2, 3}, {'w', 10, 20, 30}};
  const wxImage image = PaintLetterIcon({{kBase}, {kBadge, 1, 1}, {kBadge, 3, -1}}, kOwn, 4).ConvertToImage();
  ASSERT_EQ(image.GetWidth(), 4);
  ASSERT_TRUE(image.HasAlpha());
  EXPECT_EQ(At(image, 0, 0), wxColour(45, 45, 50, 255));  // the suite's outline
  EXPECT_EQ(At(image, 1, 0), wxColour(10, 20, 30, 255));  // the program's white wins
  EXPECT_EQ(At(image, 0, 1), wxColour(1, 2, 3, 255));
  // A letter without a colour, under a '.' of the badge: left transparent.
  EXPECT_EQ(image.GetAlpha(1, 1), 0);
  EXPECT_EQ(image.GetAlpha(2, 0), 0);
  EXPECT_EQ(At(image, 2, 1), wxColour(35, 150, 60, 255));  // the badge over the base
  EXPECT_EQ(At(image, 1, 2), wxColour(35, 150, 60, 255));
  // The badge at (3, -1) keeps only what falls inside the picture.
  EXPECT_EQ(image.GetAlpha(3, 0), 255);
  EXPECT_EQ(image.GetAlpha(3, 1), 0);
  EXPECT_EQ(image.GetAlpha(3, 3), 0);
}

}  // namespace
}  // namespace qv
