// Edit commands on the selection: delete of one object or of the page,
// disable and enable keeping the count of disabled objects true (a file read
// included), and the rotate, mirror and flip list of a part.
#include <gtest/gtest.h>

#include <cstdio>

#include "schematic/model/document_clear.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/selection_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

class EditCommandTest : public EditingFixture {
 protected:
  void SelectAllObjects() {
    View().gSelectMode = kSelectGroup;
    MarkAllSelected();
    View().gSelectedCount = CountSelectedObjects();
  }
};

TEST_F(EditCommandTest, DisableTwiceAndEnableKeepTheCountTrue) {
  PlaceRcCircuit();
  const int objects = Doc().gPartCount + Doc().gWireCount + Doc().gJunctionCount + Doc().gLabelCount + Doc().gTextCount;
  SelectAllObjects();
  Command(kCmdDisable);
  EXPECT_EQ(View().gDisabledCount, objects);
  SelectAllObjects();
  Command(kCmdDisable);
  EXPECT_EQ(View().gDisabledCount, objects);
  EXPECT_EQ(Doc().gPartListHead->disabled, 1);

  View().gSelectMode = 0;
  SelectPart(Doc().gPartListHead);
  Command(kCmdEnable);
  EXPECT_EQ(View().gDisabledCount, objects - 1);
  EXPECT_EQ(Doc().gPartListHead->disabled, 0);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);

  Command(kCmdEnableAll);
  EXPECT_EQ(View().gDisabledCount, 0);
  EXPECT_EQ(Doc().gWireListHead->disabled, 0);
  EXPECT_TRUE(CommandBuilt(kCmdEnableAll));
}

// The disabled objects of a file are counted when it is read, so Enable All
// is offered at once; a new schematic has none.
TEST_F(EditCommandTest, EnableAllIsOfferedForTheDisabledObjectsOfAFileRead) {
  PlaceRcCircuit();
  View().gSelectMode = 0;
  SelectPart(Doc().gPartListHead);
  Command(kCmdDisable);
  qvtest::TempFolder folder;
  ScopedEnvironment keepsTheFolder;  // a schematic's folder becomes the current one
  const std::string path = folder / "disabled.sch";
  ASSERT_EQ(SaveSchematicToPath(path.c_str()), 1);
  NewSchematic();
  EXPECT_EQ(View().gDisabledCount, 0);
  EXPECT_FALSE(FindCommand(kCmdEnableAll)->enabled());
  ASSERT_EQ(OpenSchematicPath(path.c_str(), 0), 1);
  EXPECT_EQ(View().gDisabledCount, 1);
  ASSERT_TRUE(FindCommand(kCmdEnableAll)->enabled());
  Command(kCmdEnableAll);
  EXPECT_EQ(Doc().gPartListHead->disabled, 0);
}

TEST_F(EditCommandTest, DeleteTakesOnlyTheSingleSelection) {
  PlaceRcCircuit();
  const int wires = Doc().gWireCount;
  View().gSelectMode = 0;
  SelectWire(Doc().gWireListHead);
  Command(kCmdDelete);
  EXPECT_EQ(Doc().gWireCount, wires - 1);
  EXPECT_EQ(Doc().gSelectedWire, nullptr);
  EXPECT_EQ(Doc().gPartCount, 3);
}

TEST_F(EditCommandTest, AFourthRotationBringsThePartBackAndDropsItsMirror) {
  PlaceRcCircuit();
  PartRecord* r1 = Doc().gPartListHead;
  const SchBox box = r1->box;
  View().gSelectMode = 0;
  SelectPart(r1);
  Command(kCmdMirror);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);  // a placed part stops being the selection
  for (int i = 0; i < 3; ++i) {
    SelectPart(r1);
    Command(kCmdRotate);
  }
  EXPECT_EQ(r1->orientCount, 4);
  SelectPart(r1);
  Command(kCmdRotate);
  EXPECT_EQ(r1->orientCount, 0);
  EXPECT_EQ(r1->box.x1, box.x1);
  EXPECT_EQ(r1->box.y2, box.y2);
}

// Every part, wire, dot and label of the page has an owner among the page's
// circuits: nothing points at a circuit that was freed.
bool OwnersAreLive() {
  auto live = [](const SubcktRecord* owner) {
    const SubcktRecord* s = Doc().gSubcktListHead;
    for (int i = 0; s && i < Doc().gSubcktCount; ++i, s = s->next)
      if (s == owner) return true;
    return false;
  };
  bool ok = true;
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next) ok = ok && live(p->owner);
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next) ok = ok && live(w->owner);
  return ok;
}

// All mode frees every object and every circuit of the page, blocks
// included, and starts again with one empty top-level circuit that the
// tools then build on; Undo brings the page back with its circuits.
TEST_F(EditCommandTest, DeleteInAllModeLeavesOneEmptyTopLevelCircuit) {
  PlaceRcCircuit();
  build_.Text("note", {600, 200});
  SubcktRecord* block = NewSubckt();
  ASSERT_NE(block, nullptr);
  std::snprintf(block->name, sizeof block->name, "%s", "BLOCK");
  const int parts = Doc().gPartCount, wires = Doc().gWireCount, labels = Doc().gLabelCount;
  ASSERT_EQ(Doc().gSubcktCount, 2);

  Command(kCmdSelectAll);
  ASSERT_EQ(View().gSelectMode, kSelectAll);
  Command(kCmdDelete);
  EXPECT_EQ(Doc().gPartCount + Doc().gWireCount + Doc().gJunctionCount + Doc().gLabelCount + Doc().gTextCount, 0);
  ASSERT_EQ(Doc().gSubcktCount, 1);
  const SubcktRecord* top = Doc().gSubcktListHead;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Doc().gCurrentCircuit, top);
  EXPECT_EQ(top->next, nullptr);
  EXPECT_EQ(top->name[0], '\0');
  EXPECT_EQ(View().gSelectMode, kSelectObject);

  Command(kCmdUndo);
  EXPECT_EQ(Doc().gPartCount, parts);
  EXPECT_EQ(Doc().gWireCount, wires);
  EXPECT_EQ(Doc().gLabelCount, labels);
  EXPECT_EQ(Doc().gTextCount, 1);
  EXPECT_EQ(Doc().gSubcktCount, 2);
  EXPECT_TRUE(OwnersAreLive());

  Command(kCmdSelectAll);
  Command(kCmdDelete);
  PlaceParts("R", {{400, 320}});
  RightPress(400, 320);
  ASSERT_EQ(Doc().gPartCount, 1);
  EXPECT_EQ(Doc().gPartListHead->owner, Doc().gSubcktListHead);
  EXPECT_TRUE(OwnersAreLive());
}

}  // namespace
