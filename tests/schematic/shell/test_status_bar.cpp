// The status bar fields and texts (the mode field following the selection,
// the progress of the exports), the status message window and the cursor
// position display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/sheet_frame.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/bill_of_materials.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/find.h"
#include "schematic/shell/status_bar.h"
#include "schematic/simulation/part_list_export.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/editing_fixture.h"
#include "tests/schematic/shell/shell_fixture.h"

namespace {

using StatusBarTest = ShellFixture;

// Fields and window parts are numbered differently: field 0 stays in part 0, but fields 1 to 4 go
// to parts 4 down to 1. Checks through windows_.parts therefore use the part number, and checks
// through gStatusFields the field number.
TEST_F(StatusBarTest, FieldsGoToTheirPartsAndLongTextsAreCut) {
  const int parts[] = {0, 4, 3, 2, 1};
  for (int field = 0; field < kStatusFieldCount; ++field) EXPECT_EQ(StatusFieldPart(field), parts[field]);
  SetStatusText(4, "100%", 0);
  EXPECT_EQ(windows_.parts[1], "100%");
  SetStatusText(1, " Select start point", 7);
  EXPECT_EQ(windows_.parts[4], " Select start point");
  EXPECT_EQ(View().gStatusFields[1].number, 7);
  SetStatusText(1, "again", -1);  // a negative number is not recorded
  EXPECT_EQ(View().gStatusFields[1].number, 7);
  // 400 characters are more than a field holds; the window and the stored copy must both end up
  // with the first 255.
  std::string longText(400, 'x');
  SetStatusText(2, longText.c_str(), 0);
  EXPECT_EQ(windows_.parts[3].size(), 255u);
  EXPECT_EQ(std::strlen(View().gStatusFields[2].text), 255u);
  EXPECT_EQ(SetStatusText(5, "no such field", 0), 0);
}

TEST_F(StatusBarTest, DocumentModeAndPageTexts) {
  std::strcpy(Doc().gTitleBlock.title, "Filter");
  Doc().gPageCount = 3;
  // The page index counts from zero and the text from one, so index 1 of 3 pages reads "Page 2 of
  // 3".
  Doc().gCurrentPage = 1;
  UpdateStatusBar();
  EXPECT_EQ(windows_.parts[4], "Filter");
  EXPECT_EQ(windows_.parts[3], " Edit");
  EXPECT_EQ(windows_.parts[2], " Page 2 of 3");
  EXPECT_EQ(View().gStatusFields[1].number, 0);

  struct Case {
    int selectMode;
    int selected;
    int level;
    const char* mode;
  };
  // The rows fix the precedence. With select mode 0, a hierarchy level above 0 wins over a
  // selection: {0, 3, 2} is "View only" despite three selected objects. A select mode wins over
  // the level: {4, 0, 1} is still "Select all". In mode 3, one selected object turns the text into
  // "Edit area".
  const Case cases[] = {
      {0, 0, 0, " Edit"},          {1, 0, 0, " Select group"},   {5, 0, 0, " Select node net"},
      {0, 2, 0, " Edit object"},   {3, 1, 0, " Edit area"},      {0, 0, 1, " View only"},
      {0, 3, 2, " View only"},     {4, 0, 1, " Select all"},     {2, 1, 1, " Select subcircuit"},
  };
  for (const Case& c : cases) {
    View().gSelectMode = c.selectMode;
    View().gSelectedCount = c.selected;
    Doc().gHierarchyLevel = c.level;
    EXPECT_EQ(StatusModeText(), c.mode) << c.selectMode << " " << c.selected << " " << c.level;
  }
  View().gSelectMode = 0;
  View().gSelectedCount = 0;

  // A hierarchy file, one and two levels down; a one-page schematic.
  Doc().gPageCount = 1;
  Doc().gCurrentPage = 0;
  Doc().gHierarchySchematic = 1;
  Doc().gHierarchyLevel = 1;
  // Starting from -1 shows that the call itself writes the 1 through the pointer.
  int number = -1;
  EXPECT_EQ(StatusDocumentText(&number), " HSC OPEN:  Filter");
  EXPECT_EQ(number, 1);
  EXPECT_EQ(StatusPageText(), " [-1]  Page 1 of 1");
  Doc().gHierarchyLevel = 2;
  EXPECT_EQ(StatusDocumentText(&number), " HSC 2 OPEN:  Filter");
  // An open subcircuit comes first.
  SubcktRecord block{};
  std::strcpy(block.name, "STAGE2");
  topLevel_.next = &block;
  Doc().gCurrentCircuit = &block;
  EXPECT_EQ(StatusDocumentText(&number), " SUBCIRCUIT OPEN:  STAGE2");
  EXPECT_EQ(number, 1);
  // The block lives on this test's stack, so both pointers to it are taken back before it goes out
  // of scope.
  Doc().gCurrentCircuit = &topLevel_;
  topLevel_.next = nullptr;
}

// With the editing tools' symbols loaded.
using StatusBarEditingTest = EditingFixture;

// The mode field follows the selection: cleared by any command, or made by
// Find's "Select all instances".
TEST_F(StatusBarEditingTest, ModeFieldFollowsTheSelection) {
  PlaceParts("R", {{160, 160}, {320, 160}, {480, 160}});
  RightPress(640, 160);
  SelectPart(Doc().gPartListHead);
  UpdateStatusBar();
  EXPECT_EQ(windows_.parts[3], " Edit object");
  // Unlike the selection above, no UpdateStatusBar follows here: ClearSelection has to refresh the
  // mode field itself.
  ClearSelection();
  EXPECT_EQ(windows_.parts[3], " Edit");

  ResetFindOptions();
  FindOptions options = Session().gFindOptions;
  options.text = "R";
  options.kind = kFindPart;
  options.selectAll = 1;
  ApplyFindOptions(options);
  // The result is the number of matches, here the three placed parts. The mode text then names a
  // group instead of a single object, again without an explicit update.
  EXPECT_EQ(RunFind(), 3);
  EXPECT_EQ(windows_.parts[3], " Edit group");
}

// The progress of the Bill of Materials and Part List exports goes into the
// document field while they write, which shows the document again after.
TEST_F(StatusBarEditingTest, ExportProgressShowsInTheDocumentFieldOnlyWhileWriting) {
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "%s", "Filter");
  PlaceParts("R", {{160, 160}});
  RightPress(320, 160);
  qvtest::TempFolder folder;
  const std::string path = folder / "out.txt";
  // Stands in for the file dialog and answers at once with the temporary path. It captures that
  // path by reference, so the previous runner must be put back before the test returns.
  SchematicFileDialogRunner previous = SetSchematicFileDialogRunner([&path](void*, const FileDialogRequest&, bool) {
    SchematicFileChoice choice;
    choice.outcome = FileDialogResult::kChosen;
    choice.path = path;
    return choice;
  });
  const std::pair<void (*)(void*), const char*> exports[] = {{ExportBillOfMaterials, "Writing BOM..."},
                                                             {ExportPartList, "Writing part list..."}};
  for (const auto& [run, progress] : exports) {
    SCOPED_TRACE(progress);
    // partTexts keeps the history of (part, text) pairs, whereas parts holds just the latest text
    // of a part. Clearing it ties the search below to the current export.
    windows_.partTexts.clear();
    run(nullptr);
    const std::pair<int, std::string> shown(4, progress);
    // By the time the export returns, the title has replaced the progress text in part 4, so only
    // the history can prove that it was shown.
    EXPECT_NE(std::find(windows_.partTexts.begin(), windows_.partTexts.end(), shown), windows_.partTexts.end());
    EXPECT_EQ(windows_.parts[4], "Filter");
    EXPECT_NE(windows_.parts[0], progress);
  }
  SetSchematicFileDialogRunner(previous);
}

TEST_F(StatusBarTest, StatusMessageWindowShowsEachTextOnce) {
  ShowStatusMessage("Compiling SPICE netlist...");
  ShowStatusMessage("Waiting for simulation to finish... %d", 2);
  ASSERT_EQ(windows_.messageShows.size(), 2u);
  EXPECT_EQ(windows_.messageShows[1], "Waiting for simulation to finish... 2");
  EXPECT_STREQ(View().gStatusMessageText, "Waiting for simulation to finish... 2");
  CloseStatusMessage();
  // The second close finds no open message and must not count as another one.
  CloseStatusMessage();
  EXPECT_EQ(windows_.messageCloses, 1);
  std::string longText(600, 'y');
  ShowStatusMessage("%s", longText.c_str());
  EXPECT_EQ(std::strlen(View().gStatusMessageText), 255u);
}

TEST_F(StatusBarTest, CursorPositionInZonesOrUnits) {
  // The fraction is dropped, so 0.99 is still "A". The letter repeats every 26 columns and the
  // number after it counts the full rounds, left out when zero: 53 = 2 * 26 + 1 gives "B2".
  const std::pair<double, const char*> columns[] = {{0, "A"}, {0.99, "A"}, {25, "Z"}, {26, "A1"}, {53, "B2"}};
  for (const auto& [column, text] : columns) {
    char out[16];
    FormatGridColumn(column, out);
    EXPECT_STREQ(out, text) << column;
  }
  Doc().gBorderStyle = 1;
  // With the border on, the units are divided by 160: 240 gives 1.50, whose whole part 1 is column
  // B, and 360 gives 2.25. With it off, the raw units are shown.
  View().gCursorPoint = {240, 360};
  EXPECT_EQ(CursorPositionText(), "  1.50(B): 2.25");
  Doc().gBorderStyle = 0;
  EXPECT_EQ(CursorPositionText(), "  240,360");
  ShowCursorPosition();
  EXPECT_EQ(windows_.parts[0], "  240,360");
}

TEST_F(StatusBarTest, MouseMovesShowTheSnappedCursorPointOnlyWhenItChanges) {
  SetView(800, 600);
  windows_.parts.clear();
  TrackCursorPosition(83, 45);
  EXPECT_TRUE(windows_.parts.empty());  // nothing before painting is enabled
  View().gPaintEnabled = 1;
  Doc().gBorderStyle = 0;
  // The point snaps to the nearest grid point, 83 down to 80 and 45 up to 48.
  TrackCursorPosition(83, 45);
  EXPECT_EQ(View().gCursorPoint.x, 80);
  EXPECT_EQ(View().gCursorPoint.y, 48);
  EXPECT_EQ(windows_.parts[0], "  80,48");
  // Emptied because a repeated write would carry the same text and go unnoticed; now any write
  // leaves an entry.
  windows_.parts.clear();
  TrackCursorPosition(81, 46);  // the same grid point
  EXPECT_TRUE(windows_.parts.empty());
}

}  // namespace
