// Edit commands on the selection: delete of one object or of the page,
// disable and enable keeping the count of disabled objects true, and the
// rotate, mirror and flip list of a part.
#include <gtest/gtest.h>

#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/selection_tools.h"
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

}  // namespace
