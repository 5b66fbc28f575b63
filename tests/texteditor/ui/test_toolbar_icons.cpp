// The editor's tool bar pictures, saved as a sheet for review.
#include <gtest/gtest.h>

#include <vector>

#include "tests/common/ui/icon_sheet.h"
#include "texteditor/ui/toolbar_icons.h"

namespace qv::texteditor {
namespace {

TEST(Pelrot32ToolbarIcons, EveryPictureIsDrawn) {
  std::vector<wxBitmap> icons;
  for (int i = 0; i < kIconCount; ++i) icons.push_back(ToolbarIcon(static_cast<ToolbarIconId>(i)));
  EXPECT_FALSE(qvtest::SaveIconSheet(icons, "pelrot32_toolbar_icons").empty());
}

}  // namespace
}  // namespace qv::texteditor
