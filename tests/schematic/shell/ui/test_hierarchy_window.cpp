// galder32 on the hierarchy example: Down into one of the two blocks shows
// the block's file, view only, and Up brings the top level back (a
// screenshot of each level for review).
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <string>

#include "schematic/model/hierarchy.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/support/gui_test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the editor on a temporary copy of a two-level schematic and walks down one level and back.
// Commands go to the frame as menu events, without opening a menu, and the results are read from
// the shared document state, the status bar, the title and the menu items. A part must be selected
// before Down, and the menus updated before their enabled state is read.
void CommandAndWait(MainFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
  qvtest::PumpEvents(300);
}

// Walks the linked list until it ends or the part count is reached, whichever comes first. Returns
// null when no reference matches exactly, and searches only the level now loaded in the document.
PartRecord* PartNamed(const char* reference) {
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
    if (std::string(p->reference) == reference) return p;
  return nullptr;
}

TEST(HierarchyWindow, DownIntoABlockAndBackUp) {
  ScopedSchematicState state;
  qvtest::TempFolder folder;
  ScopedEnvironment env;
  qv::ScopedScriptedMessages messages;
  UseGalderHome(env, folder.path(), QV_BIN_DIR, "");
  const fs::path project = fs::path(folder.path()) / "project";
  fs::create_directories(project);
  // Both files go into one folder, the top level and the block it opens.
  for (const char* file : {"hierarchy_top.sch", "rc_section.hsc"})
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "resources/examples" / file, project / file,
                  fs::copy_options::overwrite_existing);

  SchematicRun run = StartSchematicEditor((project / "hierarchy_top.sch").string());
  ASSERT_NE(run.frame, nullptr);
  MainFrame* frame = run.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  qvtest::PumpEvents(300);
  for (const qv::BoxRequest& box : messages->Shown()) ADD_FAILURE() << box.text;
  // Fatal, because the steps below select this part.
  ASSERT_NE(PartNamed("X2"), nullptr);
  wxStatusBar* bar = frame->GetStatusBar();
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "galder_hierarchy_top").empty());

  Doc().gSelectedPart = PartNamed("X2");
  frame->UpdateMenus();
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdHierarchyDown));
  CommandAndWait(frame, kCmdHierarchyDown);
  EXPECT_EQ(Doc().gHierarchyLevel, 1);
  EXPECT_EQ(fs::path(Doc().gSchematicPath).filename(), "rc_section.hsc");
  // The part list now holds the block's own parts, so C1 is found here.
  EXPECT_NE(PartNamed("C1"), nullptr);
  EXPECT_EQ(bar->GetStatusText(3), " View only");
  // One level down is shown as -1, while gHierarchyLevel counts it as 1.
  EXPECT_EQ(bar->GetStatusText(2), " [-1]  Page 1 of 1");
  EXPECT_TRUE(frame->GetTitle().Contains("rc_section")) << frame->GetTitle();
  // Updated again, since the earlier update was made for the top level.
  frame->UpdateMenus();
  EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(kCmdInsertPart));
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdHierarchyUp));
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "galder_hierarchy_level1").empty());

  CommandAndWait(frame, kCmdHierarchyUp);
  EXPECT_EQ(Doc().gHierarchyLevel, 0);
  EXPECT_EQ(fs::path(Doc().gSchematicPath).filename(), "hierarchy_top.sch");
  // Looked up afresh, not through a pointer kept from before Down.
  EXPECT_NE(PartNamed("X2"), nullptr);
  EXPECT_EQ(bar->GetStatusText(3), " Edit");
  // Going down and up must not count as an edit.
  EXPECT_EQ(Doc().gModifiedCount, 0);
  for (const qv::BoxRequest& box : messages->Shown()) ADD_FAILURE() << box.text;

  frame->CloseWithoutQuestion();
  qvtest::PumpEvents(100);
  EndSchematicRun(run);
}

}  // namespace
