// Recent-file items in a real File menu and the main window's placement keys.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "common/ini_file.h"
#include "tests/support/gui_test_support.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/recent_files.h"
#include "viewer/shell/ui/viewer_window_settings.h"
#include "viewer/shell/viewer_config.h"

namespace qv::viewer {
namespace {

class ViewerWindowSettings : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so this member is set up before a test's body
  // and torn down after it.
  ScopedViewerState state_;
};

TEST_F(ViewerWindowSettings, RecentFileItemsAreMadeAnewEachTime) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Recent files", wxPoint(40, 40), wxSize(400, 200));
  auto* bar = new wxMenuBar;
  auto* file = new wxMenu;
  file->Append(wxID_OPEN, "&Open...");
  file->AppendSeparator();
  bar->Append(file, "&File");
  frame->SetMenuBar(bar);

  // The file added last comes first: filter.raw gets id 115 and amp.out 116. With Open and the
  // separator that makes four items, and a second update that appended without removing would give
  // six.
  AddRecentFile("/data/R&D/amp.out");
  AddRecentFile("/data/filter.raw");
  UpdateRecentFilesMenu(bar);
  UpdateRecentFilesMenu(bar);  // no doubles on the next opening
  EXPECT_EQ(file->GetMenuItemCount(), 4u);
  ASSERT_TRUE(file->FindItem(115));
  EXPECT_EQ(file->FindItem(115)->GetItemLabelText(), "/data/filter.raw");
  // GetItemLabelText strips mnemonic marks, so the "&" in "R&D" is read back only if the menu
  // label holds it doubled.
  EXPECT_EQ(file->FindItem(116)->GetItemLabelText(), "/data/R&D/amp.out");

  // Taking item 116 drops one entry from the list, but the menu follows only at the next update:
  // two fixed items and one recent file.
  TakeRecentFileForOpen(116, "/data/filter.raw");
  UpdateRecentFilesMenu(bar);
  EXPECT_EQ(file->GetMenuItemCount(), 3u);
  EXPECT_FALSE(file->FindItem(116));
  frame->Destroy();
}

TEST_F(ViewerWindowSettings, NormalWindowRectangleRoundTrips) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs at the same time apart. The settings path
  // must point there before the placement is saved.
  const fs::path dir = fs::temp_directory_path() / ("qv_viewer_place_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Session().gSuiteIniPath = (dir / "QUORVANE.INI").string();

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Placement", wxPoint(50, 60), wxSize(420, 300));
  frame->Show();
  qvtest::PumpEvents(100);
  SaveViewerWindowPlacement(frame);
  const wxRect saved = frame->GetRect();
  IniDocument ini;
  ini.Load(Session().gSuiteIniPath);
  EXPECT_EQ(ini.Find("Orlenta", "WindowShowMode"), "1");

  // The frame is given another size first, so the equality below can come only from the restored
  // placement.
  frame->SetSize(10, 10, 200, 150);
  ReadViewerSettings();
  RestoreViewerWindowPlacement(frame);
  qvtest::PumpEvents(100);
  EXPECT_EQ(frame->GetSize(), saved.GetSize());
  EXPECT_FALSE(Session().gShowMaximized);
  frame->Destroy();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv::viewer
