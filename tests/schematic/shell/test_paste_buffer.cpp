// Cut and Copy into the paste buffer: one object in Object select mode, the
// selection's list in the group modes, and the page's circuits in All mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "schematic/model/document_clear.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

std::vector<int> ItemKinds() {
  std::vector<int> kinds;
  for (const auto& item : Buffer().items) kinds.push_back(item->kind);
  return kinds;
}

class PasteBufferTest : public EditingFixture {
 protected:
  void TearDown() override {
    ClearPasteBuffer(Buffer());
    EditingFixture::TearDown();
  }
  GraphicRecord* AddGraphic() {
    GraphicRecord* g = AppendGraphic();
    g->kind = kGraphicRectangle;
    g->x1 = 600, g->y1 = 600, g->x2 = 665, g->y2 = 633;
    return g;
  }
  // Every object of the page selected in a group select mode.
  void SelectEverything(int mode) {
    View().gSelectMode = mode;
    MarkAllSelected();
    View().gSelectedCount = CountSelectedObjects();
  }
  int PageObjects() {
    return Doc().gPartCount + Doc().gWireCount + Doc().gJunctionCount + Doc().gLabelCount + Doc().gTextCount +
           Doc().gGraphicCount;
  }
};

// One object of each kind, chosen as the single selection; what the copy
// leaves of it is compared through its record kind's count.
struct SingleCase {
  const char* name;
  std::function<void()> select;  // on the RC circuit with one graphic
  std::function<int()> count;
  int copyMode;
  int cutMode;  // a cut junction is not kept
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class SingleObjectTest : public PasteBufferTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleObjectTest, CopyKeepsTheObjectAndCutTakesIt) {
  const SingleCase& c = GetParam();
  PlaceRcCircuit();
  AddGraphic();
  build_.Text("note", {600, 200});
  View().gSelectMode = kSelectObject;
  const int before = c.count();
  const int changes = Doc().gModifiedCount;

  c.select();
  Command(kCmdCopy);
  EXPECT_EQ(Buffer().mode, c.copyMode);
  EXPECT_EQ(c.count(), before);
  EXPECT_FALSE(SomethingSelected(true));
  EXPECT_EQ(Doc().gModifiedCount, changes);
  EXPECT_EQ(PasteBufferHoldsAnything(), 1);

  c.select();
  Command(kCmdCut);
  EXPECT_EQ(Buffer().mode, c.cutMode);
  EXPECT_EQ(PasteBufferHoldsAnything(), c.cutMode != 0 ? 1 : 0);
  EXPECT_EQ(c.count(), before - 1);
  EXPECT_EQ(Doc().gModifiedCount, changes + 1);
  EXPECT_TRUE(messages_->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SingleObjectTest,
    ::testing::Values(SingleCase{"Part", [] { SelectPart(Doc().gPartListHead); }, [] { return Doc().gPartCount; },
                                 kPastePart, kPastePart},
                      SingleCase{"Junction",
                                 [] {
                                   Doc().gSelectedJunction = Doc().gJunctionListHead;
                                   Doc().gJunctionListHead->selected = 1;
                                 },
                                 [] { return Doc().gJunctionCount; }, kPasteJunction, kPasteObjects},
                      SingleCase{"Wire", [] { SelectWire(Doc().gWireListTail); }, [] { return Doc().gWireCount; },
                                 kPasteWire, kPasteWire},
                      SingleCase{"Label", [] { SelectNodeLabel(Doc().gLabelListHead); },
                                 [] { return Doc().gLabelCount; }, kPasteLabel, kPasteLabel},
                      SingleCase{"Text", [] { SelectTextObject(Doc().gTextListHead); }, [] { return Doc().gTextCount; },
                                 kPasteText, kPasteText},
                      SingleCase{"Graphic",
                                 [] {
                                   Doc().gSelectedGraphic = Doc().gGraphicListHead;
                                   Doc().gGraphicListHead->selected = 1;
                                 },
                                 [] { return Doc().gGraphicCount; }, kPasteGraphic, kPasteGraphic}),
    [](const ::testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.name); });

TEST_F(PasteBufferTest, CopyWithNothingSelectedEmptiesTheBuffer) {
  PlaceRcCircuit();
  View().gSelectMode = kSelectObject;
  SelectWire(Doc().gWireListHead);
  Command(kCmdCopy);
  ASSERT_EQ(PasteBufferHoldsAnything(), 1);
  Command(kCmdCopy);
  EXPECT_EQ(PasteBufferHoldsAnything(), 0);
  EXPECT_EQ(messages_->LastText(), "Nothing selected");
}

// The buffered part carries its own symbol and model link: clearing the
// schematic it came from drops only its reference into that schematic's
// symbols.
TEST_F(PasteBufferTest, ACopiedPartOutlivesItsSchematic) {
  PlaceParts("R", {{400, 320}});
  RightPress(400, 320);
  PartRecord* part = Doc().gPartListHead;
  LibraryLink* link = NewLibraryLink();
  ASSERT_NE(link, nullptr);
  link->path = static_cast<char*>(std::malloc(16));
  std::snprintf(link->path, 16, "%s", "models.lib");
  part->modelLink = link;
  View().gSelectMode = kSelectObject;
  SelectPart(part);
  Command(kCmdCopy);
  ASSERT_EQ(Buffer().mode, kPastePart);
  const PasteItem& copy = Buffer().single;
  ASSERT_NE(copy.symbolCopy, nullptr);
  EXPECT_NE(copy.symbolCopy, part->symbol);
  EXPECT_STREQ(copy.symbolCopy->name, part->symbol->name);
  ASSERT_EQ(copy.part.modelLink, &copy.modelLink);
  ASSERT_NE(copy.modelLink.path, link->path);
  EXPECT_STREQ(copy.modelLink.path, "models.lib");
  EXPECT_STREQ(copy.part.reference, "R1");

  ClearPasteBufferPartLinks();
  EXPECT_EQ(copy.part.symbol, nullptr);
  EXPECT_STREQ(copy.symbolCopy->name, "R");
}

// A group copy takes the selected objects kind by kind around a centre on
// the grid, and leaves the page as it was with nothing selected.
TEST_F(PasteBufferTest, AGroupCopyListsTheSelectionKindByKind) {
  PlaceRcCircuit();
  AddGraphic();
  const int objects = PageObjects();
  SelectEverything(kSelectGroup);
  Command(kCmdCopy);
  EXPECT_EQ(Buffer().mode, kPasteObjects);
  const std::vector<int> expected = {kItemPart, kItemPart, kItemPart, kItemJunction, kItemWire,  kItemWire,
                                     kItemWire, kItemWire, kItemWire, kItemLabel,    kItemLabel, kItemGraphic};
  EXPECT_EQ(ItemKinds(), expected);
  EXPECT_EQ(Buffer().centre.x % 8, 0);
  EXPECT_EQ(Buffer().centre.y % 8, 0);
  EXPECT_EQ(PageObjects(), objects);
  EXPECT_FALSE(SomethingSelected(true));
  EXPECT_EQ(View().gSelectMode, kSelectObject);
}

// Cut in All mode empties the page and gives it a fresh top-level circuit;
// the buffer holds the top-level objects with every selected graphic once,
// then each block with its own objects.
TEST_F(PasteBufferTest, CutInAllModeTakesEveryCircuitOfThePage) {
  PlaceParts("R", {{400, 320}});
  RightPress(400, 320);
  AddGraphic();
  SubcktRecord* first = NewSubckt();
  SubcktRecord* second = NewSubckt();
  std::snprintf(first->name, sizeof first->name, "%s", "FIRST");
  std::snprintf(second->name, sizeof second->name, "%s", "SECOND");
  build_.Wire({800, 400}, {864, 400});
  Doc().gWireListTail->owner = first;
  build_.Text("in second", {900, 500});
  Doc().gTextListTail->owner = second;
  SelectEverything(kSelectAll);

  Command(kCmdCut);
  EXPECT_EQ(ItemKinds(), (std::vector<int>{kItemPart, kItemGraphic, kItemBlock, kItemWire, kItemBlock, kItemText}));
  EXPECT_STREQ(Buffer().items[2]->block.name, "FIRST");
  EXPECT_STREQ(Buffer().items[4]->block.name, "SECOND");
  EXPECT_EQ(Doc().gPartCount + Doc().gWireCount + Doc().gTextCount, 0);
  EXPECT_EQ(Doc().gSubcktCount, 1);
  EXPECT_EQ(Doc().gCurrentCircuit, Doc().gSubcktListHead);
  EXPECT_EQ(Doc().gModifiedCount, 2);  // the placed part, then the cut
}

// Subcircuit mode takes the current block itself; Cut then removes it from
// the page's circuits.
TEST_F(PasteBufferTest, SubcircuitModeTakesTheBlock) {
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "%s", "AMP");
  block->areaX1 = 100, block->areaY1 = 100, block->areaX2 = 203, block->areaY2 = 150;
  build_.Wire({120, 120}, {184, 120});
  Doc().gWireListTail->owner = block;
  Doc().gWireListTail->selected = 1;
  View().gSelectMode = kSelectSubckt;
  View().gSelectedCount = 1;

  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  Command(kCmdCut);
  EXPECT_EQ(messages_->Shown().size(), 2u);  // no block current, then nothing selected
  EXPECT_EQ(Doc().gSubcktCount, 2);

  Doc().gWireListTail->selected = 1;
  View().gSelectMode = kSelectSubckt;
  View().gSelectedCount = 1;
  Doc().gCurrentCircuit = block;
  Command(kCmdCut);
  EXPECT_EQ(Buffer().blockHeld, 1);
  EXPECT_STREQ(Buffer().block.name, "AMP");
  EXPECT_EQ(Buffer().centre.x, 152);
  EXPECT_EQ(Buffer().centre.y, 128);
  EXPECT_EQ(ItemKinds(), std::vector<int>{kItemWire});
  EXPECT_EQ(Doc().gSubcktCount, 1);
  EXPECT_EQ(Doc().gWireCount, 0);
  EXPECT_EQ(Doc().gCurrentCircuit, Doc().gSubcktListHead);
}

TEST_F(PasteBufferTest, CutAndCopyAreBuiltAndFollowTheSelection) {
  EXPECT_TRUE(CommandBuilt(kCmdCut));
  EXPECT_TRUE(CommandBuilt(kCmdCopy));
}

// Paste hands a single object to its placement tool, which drops one copy
// where the user clicks; the buffer stays for the next paste.
TEST_F(PasteBufferTest, PasteOfOneObjectDropsACopyAtTheClick) {
  PlaceRcCircuit();
  View().gSelectMode = kSelectObject;
  SelectWire(Doc().gWireListTail);  // 480,392 - 480,432
  Command(kCmdCopy);
  const int wires = Doc().gWireCount;
  ASSERT_TRUE(FindCommand(kCmdPaste)->enabled());
  for (int round = 0; round < 2; ++round) {
    Command(kCmdPaste);
    ASSERT_EQ(View().gEditState, EditPasteWire);
    Move(800, 600);
    Press(800, 600);
    EXPECT_EQ(View().gEditState, EditIdle);
  }
  EXPECT_EQ(Doc().gWireCount, wires + 1);  // the second lies on the first and merges
  WireRecord* pasted = Doc().gWireListTail;
  EXPECT_EQ(pasted->x1, 800);
  EXPECT_EQ(pasted->y2 - pasted->y1, 40);
  EXPECT_EQ(pasted->owner, Doc().gCurrentCircuit);
}

// A buffered part is bound to this schematic's symbols again when pasted;
// one whose model link cannot be kept is not pasted at all.
TEST_F(PasteBufferTest, APastedPartFindsItsSymbolOrFailsWithAMessage) {
  PlaceParts("R", {{400, 320}});
  RightPress(400, 320);
  View().gSelectMode = kSelectObject;
  SelectPart(Doc().gPartListHead);
  Command(kCmdCut);
  ASSERT_EQ(Doc().gPartCount, 0);
  ClearPasteBufferPartLinks();

  Command(kCmdPaste);
  ASSERT_EQ(View().gEditState, EditPlacePart);
  Move(600, 400);
  Press(600, 400);
  RightPress(600, 400);
  ASSERT_EQ(Doc().gPartCount, 1);
  ASSERT_NE(Doc().gPartListHead->symbol, nullptr);
  EXPECT_STREQ(Doc().gPartListHead->symbol->name, "R");
  EXPECT_EQ(Doc().gPartListHead->x, 600);

  // A model link whose text names nothing cannot be found or added.
  PasteItem& item = Buffer().single;
  item.modelLink.path = static_cast<char*>(std::calloc(1, 1));
  item.part.modelLink = &item.modelLink;
  Command(kCmdPaste);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gPartCount, 1);
  EXPECT_NE(messages_->LastText().find("cannot keep its model link"), std::string::npos);
}

}  // namespace
