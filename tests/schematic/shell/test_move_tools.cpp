// Moving objects through the drawing window's editing states: a cancelled
// group move puts every byte of the page back, dropped groups and labels
// land where the cursor put them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

class MoveToolTest : public EditingFixture {
 protected:
  NodeLabelRecord* LabelNamed(const char* name) {
    for (NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next)
      if (std::string(l->name) == name) return l;
    return nullptr;
  }
  // An area around R1, the IN wire and its label.
  void SelectInputArea() {
    Drag(304, 280, 456, 344);
    ASSERT_EQ(View().gSelectMode, kSelectArea);
    ASSERT_GT(View().gSelectedCount, 0);
  }
};

TEST_F(MoveToolTest, ACancelledGroupMovePutsEveryByteBack) {
  PlaceRcCircuit();
  const std::string before = DumpSchematicDocument();
  SelectInputArea();
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveGroup);
  Move(500, 600);
  Move(720, 640);
  EXPECT_NE(DumpSchematicDocument(), before);  // the selection follows the cursor
  EXPECT_FALSE(PaintMarks().empty());
  RightPress(720, 640);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(DumpSchematicDocument(), before);

  // The same with a drag that starts inside the area (its first grid step
  // still inside), cancelled by Esc.
  SelectInputArea();
  Move(400, 320);
  Press(400, 320);
  Move(403, 323, kMouseLeft);
  EXPECT_EQ(View().gEditState, EditIdle);  // less than a grid step
  Move(408, 328, kMouseLeft);
  Move(480, 480, kMouseLeft);
  ASSERT_EQ(View().gEditState, EditMoveGroup);
  SheetKeyDown(nullptr, SheetKey::Escape, false);
  Release(480, 480);
  EXPECT_EQ(DumpSchematicDocument(), before);
}

// A level below the top of a hierarchy is view only: a drag on a part
// selects it but moves nothing, and a double click opens no editor.
// Where every object of the page is, whether it is selected and the colour
// it is drawn with.
std::string PagePlaces() {
  std::ostringstream o;
  for (const PartRecord* p = Doc().gPartListHead; p; p = p->next)
    o << "part " << p->reference << " " << p->x << " " << p->y << " " << p->selected << " " << p->colour << "\n";
  for (const WireRecord* w = Doc().gWireListHead; w; w = w->next)
    o << "wire " << w->x1 << " " << w->y1 << " " << w->x2 << " " << w->y2 << " " << w->selected << " " << w->colour
      << "\n";
  for (const NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next)
    o << "label " << l->name << " " << l->x << " " << l->y << " " << l->selected << " " << l->colour << "\n";
  for (const JunctionRecord* d = Doc().gJunctionListHead; d; d = d->next)
    o << "dot " << d->x << " " << d->y << " " << d->selected << " " << d->colour << "\n";
  for (const TextRecord* t = Doc().gTextListHead; t; t = t->next)
    o << "text " << t->text << " " << t->x << " " << t->y << " " << t->selected << " " << t->colour << "\n";
  return o.str();
}

// A save during a move gives the move up first, as Esc does: the screen and
// the file show the page as it was, nothing in the moving colour or
// selected, on a document of one page or of two (whose save visits every
// page).
TEST_F(MoveToolTest, ASaveDuringAMoveGivesItUpAndWritesThePageAsShown) {
  qvtest::TempFolder folder;
  ScopedEnvironment keepsTheFolder;  // a schematic's folder becomes the current one
  PlaceRcCircuit();
  build_.Text("note", {800, 400});
  Doc().gTextListTail->extentY1 = -16;
  Doc().gTextListTail->extentX2 = 40;
  for (int pages : {1, 2}) {
    SCOPED_TRACE(pages);
    if (pages == 2) {
      ASSERT_EQ(NewPageCommand(), 1);
      PageCommand(nullptr, kMenuPageFirst);
      ASSERT_EQ(Doc().gCurrentPage, 0);
    }
    const std::string path = folder / ("moved" + std::to_string(pages) + ".sch");
    SetSchematicPath(path.c_str());
    const std::string before = PagePlaces();
    ASSERT_NE(before.find("part R1"), std::string::npos);

    // A group on its way.
    SelectInputArea();
    Command(kCmdMove);
    ASSERT_EQ(View().gEditState, EditMoveGroup);
    Move(500, 600);
    Move(720, 640);
    ASSERT_NE(PagePlaces(), before);
    Command(kCmdSave);
    EXPECT_EQ(View().gEditState, EditIdle);
    EXPECT_EQ(Doc().gModifiedCount, 0);
    EXPECT_EQ(PagePlaces(), before);
    SheetKeyDown(nullptr, SheetKey::Escape, false);
    EXPECT_EQ(PagePlaces(), before);

    // A text hanging on the cursor.
    Press(804, 396);
    ASSERT_NE(Doc().gSelectedText, nullptr);
    Command(kCmdMove);
    ASSERT_EQ(View().gEditState, EditMoveText);
    Move(900, 500);
    Command(kCmdSave);
    EXPECT_EQ(View().gEditState, EditIdle);
    EXPECT_EQ(PagePlaces(), before);

    ASSERT_EQ(OpenSchematicPath(path.c_str(), -1), 1);
    EXPECT_EQ(PagePlaces(), before);
    EXPECT_EQ(View().gSelectedCount, 0);
  }
  // The fixture frees the page shown; the other page goes with the document.
  ClearSchematic();
}

TEST_F(MoveToolTest, OnALevelBelowTheTopADragMovesNothing) {
  PlaceRcCircuit();
  const std::string before = DumpSchematicDocument();
  Doc().gHierarchyLevel = 1;
  Move(400, 320);
  Press(400, 320);
  Move(408, 328, kMouseLeft);
  Move(480, 480, kMouseLeft);
  Release(480, 480);
  EXPECT_EQ(View().gEditState, EditIdle);
  DoubleClick(400, 320);
  EXPECT_TRUE(messages_->Shown().empty());
  Doc().gHierarchyLevel = 0;
  ClearSelectionAndRedraw();
  EXPECT_EQ(DumpSchematicDocument(), before);
}

TEST_F(MoveToolTest, ADroppedGroupMovesByTheCursorsSteps) {
  PlaceRcCircuit();
  const PartRecord* r1 = Doc().gPartListHead;
  const int x = r1->x, y = r1->y;
  SelectInputArea();
  Command(kCmdMove);
  const SchPoint start = View().gCursorPoint;
  Move(start.x + 16, start.y + 160);
  Press(start.x + 16, start.y + 160);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(r1->x, x + 16);
  EXPECT_EQ(r1->y, y + 160);
  EXPECT_EQ(r1->colour, View().gDrawColours.parts);
  EXPECT_NE(LabelNamed("IN")->y, 320);
}

TEST_F(MoveToolTest, AMovedLabelAttachesToTheWireItLandsOnOrIsRemovedWithAWarning) {
  PlaceRcCircuit();
  // OUT onto the wire from C1 to ground.
  Press(512, 312);
  ASSERT_EQ(Doc().gSelectedLabel, LabelNamed("OUT"));
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveLabel);
  Move(488, 416);
  Press(488, 416);
  NodeLabelRecord* out = LabelNamed("OUT");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->x, 488);
  EXPECT_EQ(out->y, 416);
  EXPECT_EQ(out->colour, View().gDrawColours.labels);
  const WireRecord* ground = nullptr;
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
    if (w->x1 == 480 && w->y1 == 392) ground = w;
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->label, out);
  EXPECT_TRUE(messages_->Shown().empty());

  // IN, dragged onto empty paper.
  const int labels = Doc().gLabelCount;
  Move(336, 312);
  Press(336, 312);
  Move(640, 640, kMouseLeft);
  Move(960, 800, kMouseLeft);
  ASSERT_EQ(View().gEditState, EditMoveLabel);
  Release(960, 800);
  EXPECT_EQ(messages_->LastText(), "Cannot find valid wire or pin to assign label IN");
  EXPECT_EQ(LabelNamed("IN"), nullptr);
  EXPECT_EQ(Doc().gLabelCount, labels - 1);
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next) EXPECT_TRUE(w->label == nullptr || w->label == out);
  EXPECT_EQ(View().gEditState, EditIdle);
}

// Select All moves the page as one block: a cancel leaves it, a drop moves
// every object by the cursor's step from the block centre.
TEST_F(MoveToolTest, TheWholePageMovesAsABlock) {
  PlaceRcCircuit();
  // Select All itself zooms to the whole page and notes the page's area.
  Command(kCmdSelectAll);
  Command(kCmdClearSelection);
  const std::string before = DumpSchematicDocument();
  Command(kCmdSelectAll);
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveBlock);
  Move(800, 800);
  RightPress(800, 800);
  EXPECT_EQ(DumpSchematicDocument(), before);

  const PartRecord* r1 = Doc().gPartListHead;
  const int x = r1->x, y = r1->y;
  Command(kCmdSelectAll);
  Command(kCmdMove);
  const SchPoint centre = View().gCursorPoint;
  Move(centre.x + 48, centre.y + 96);
  Press(centre.x + 48, centre.y + 96);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(r1->x, x + 48);
  EXPECT_EQ(r1->y, y + 96);
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next) EXPECT_GE(w->y1, 320 + 96);
  EXPECT_EQ(LabelNamed("OUT")->x, 504 + 48);
}

// A dot moved onto empty paper stays there unconnected; the wires keep
// their ends.
TEST_F(MoveToolTest, AJunctionDotMovesAloneAndATextFollowsTheCursor) {
  PlaceRcCircuit();
  Press(480, 320);
  ASSERT_NE(Doc().gSelectedJunction, nullptr);
  JunctionRecord* dot = Doc().gSelectedJunction;
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveJunction);
  Move(640, 640);
  Press(640, 640);
  EXPECT_EQ(dot->x, 640);
  EXPECT_EQ(dot->y, 640);
  int ending = 0;
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
    ending += (w->x1 == 480 && w->y1 == 320) || (w->x2 == 480 && w->y2 == 320);
  EXPECT_EQ(ending, 3);

  build_.Text("note", {800, 400});
  Doc().gTextListTail->extentY1 = -16;
  Doc().gTextListTail->extentX2 = 40;
  Press(804, 396);
  ASSERT_NE(Doc().gSelectedText, nullptr);
  TextRecord* text = Doc().gSelectedText;
  Move(812, 396);
  Press(812, 396);
  Move(900, 500, kMouseLeft);
  ASSERT_EQ(View().gEditState, EditMoveText);
  Move(960, 520, kMouseLeft);
  Release(960, 520);
  EXPECT_EQ(text->x, 960);
  EXPECT_EQ(text->y, 520);
  EXPECT_EQ(text->colour, text->normalColour);
}

TEST_F(MoveToolTest, APastedWireIsPlacedOnceWithItsDots) {
  build_.Wire({600, 400}, {704, 400});
  WireRecord buffered;
  InitWire(&buffered);
  buffered.orientation = kWireVertical;
  buffered.x1 = buffered.x2 = 0;
  buffered.y1 = 0;
  buffered.y2 = 1;
  buffered.dy = 1;
  StartPasteWire(buffered);  // too short to be offered
  EXPECT_EQ(View().gEditState, EditIdle);
  buffered.y2 = buffered.dy = 64;
  Move(648, 368);
  StartPasteWire(buffered);
  ASSERT_EQ(View().gEditState, EditPasteWire);
  Move(648, 368);
  Press(648, 368);  // the wire hangs by its middle: it ends on the wire at 400
  EXPECT_EQ(View().gEditState, EditIdle);
  ASSERT_EQ(Doc().gJunctionCount, 1);
  EXPECT_EQ(Doc().gJunctionListHead->x, 648);
  EXPECT_EQ(Doc().gJunctionListHead->y, 400);
  EXPECT_EQ(Doc().gWireCount, 3);
}

// In Subcircuit mode the first press chooses a block, a second press on it
// drags it: it drops where the button is let go, its area with it.
TEST_F(MoveToolTest, ASubcircuitBlockFollowsASecondPressAndDropsOnTheRelease) {
  SubcktRecord* block = NewSubckt();
  ASSERT_NE(block, nullptr);
  build_.Wire({800, 400}, {864, 400});
  WireRecord* wire = Doc().gWireListTail;
  wire->owner = block;
  build_.Label("MID", {816, 400});
  Doc().gLabelListTail->owner = block;
  Doc().gCurrentCircuit = block;
  ComputeSubcktArea();
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  const int areaY = block->areaY1;
  ASSERT_GT(areaY, 0);
  Command(kCmdSelectSubckt);
  ASSERT_EQ(View().gSelectMode, kSelectSubckt);
  Move(832, 400);
  Press(832, 400);
  Release(832, 400);
  ASSERT_EQ(Doc().gCurrentCircuit, block);
  EXPECT_EQ(wire->selected, 1);
  Press(832, 400);
  ASSERT_EQ(View().gEditState, EditMoveBlock);
  const SchPoint centre = View().gCursorPoint;
  Move(centre.x, centre.y + 40, kMouseLeft);
  Move(centre.x, centre.y + 80, kMouseLeft);
  Release(centre.x, centre.y + 80);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(wire->y1, 480);
  EXPECT_EQ(wire->x1, 800);
  EXPECT_EQ(block->areaY1, areaY + 80);
  EXPECT_EQ(Doc().gCurrentCircuit, Doc().gSubcktListHead);
}

TEST_F(MoveToolTest, MoveOnlyLeavesTheRubberBandOnAfterwards) {
  PlaceRcCircuit();
  Press(512, 312);
  Command(kCmdMoveOnly);
  EXPECT_EQ(Session().gRubberBandMode, 0);
  RightPress(512, 312);
  EXPECT_EQ(Session().gRubberBandMode, 1);
}

}  // namespace
