// Paste of an object list: the group hangs on the cursor in its box and
// drops copies of every object where the box is, with symbols, model links
// and references made right for the page it lands on; the buffer stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/drawing/zoom.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

std::vector<std::string> References() {
  std::vector<std::string> out;
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) out.push_back(p->reference);
  return out;
}

class PastePlacementTest : public EditingFixture {
 protected:
  void TearDown() override {
    SetInputTextDialogRunner(nullptr);
    ClearPasteBuffer(Buffer());
    EditingFixture::TearDown();
  }
  void CopyEverything() {
    View().gSelectMode = kSelectGroup;
    MarkAllSelected();
    View().gSelectedCount = CountSelectedObjects();
    Command(kCmdCopy);
  }
  // Paste, then a click with the box centred at x, y.
  void PasteAt(int x, int y) {
    Command(kCmdPaste);
    ASSERT_EQ(View().gEditState, EditPasteGroup);
    Move(x, y);
    Press(x, y);
    EXPECT_EQ(View().gEditState, EditIdle);
  }
};

// On the page it came from, a taken reference gets the next free number;
// every object lands moved by the same step, and nothing stays selected.
TEST_F(PastePlacementTest, AGroupOnItsOwnPageIsRenumberedAndMovedAsOne) {
  PlaceRcCircuit();
  CopyEverything();
  const SchPoint centre = Buffer().centre;
  const int wires = Doc().gWireCount, labels = Doc().gLabelCount, changes = Doc().gModifiedCount;
  const int firstX = Doc().gPartListHead->x, firstY = Doc().gPartListHead->y;
  ASSERT_TRUE(FindCommand(kCmdPaste)->enabled());

  PasteAt(800, 640);
  // The ground keeps its name as a rail does not count: only R and C.
  const std::vector<std::string> refs = References();
  ASSERT_EQ(refs.size(), 6u);
  EXPECT_EQ(refs[3], "R2");
  EXPECT_EQ(refs[4], "C2");
  EXPECT_EQ(Doc().gWireCount, 2 * wires);
  EXPECT_EQ(Doc().gLabelCount, 2 * labels);
  PartRecord* pasted = Doc().gPartListHead->next->next->next;
  EXPECT_EQ(pasted->x - firstX, 800 - centre.x);
  EXPECT_EQ(pasted->y - firstY, 640 - centre.y);
  EXPECT_EQ(pasted->symbol, Doc().gPartListHead->symbol);
  EXPECT_EQ(pasted->owner, Doc().gSubcktListHead);
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_EQ(Doc().gModifiedCount, changes + 1);

  // The buffer stays for the next paste.
  PasteAt(1000, 640);
  EXPECT_EQ(References()[6], "R3");
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(PastePlacementTest, ARightClickCancelsAndTheBufferStays) {
  PlaceRcCircuit();
  CopyEverything();
  const int parts = Doc().gPartCount;
  Command(kCmdPaste);
  ASSERT_EQ(View().gEditState, EditPasteGroup);
  Move(800, 640);
  RightPress(800, 640);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gPartCount, parts);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  PasteAt(800, 640);
  EXPECT_EQ(Doc().gPartCount, 2 * parts);
}

// In another schematic the parts find their symbols again through their
// own copies and keep their references.
TEST_F(PastePlacementTest, AfterFileNewThePartsBindToTheNewSymbols) {
  PlaceRcCircuit();
  CopyEverything();
  NewSchematic();
  ASSERT_EQ(Doc().gPartCount, 0);
  PasteAt(640, 480);
  EXPECT_EQ(References(), (std::vector<std::string>{"R1", "C1", Doc().gPartListTail->reference}));
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    ASSERT_NE(p->symbol, nullptr);
    EXPECT_NE(SymbolTableIndexOf(p->symbol), -1) << p->reference;
  }
}

// A part that cannot be bound here (its symbol copy is missing, or its model
// link cannot be had, so that it would land as a different part) is left out
// with a message; the rest of the group is pasted.
TEST_F(PastePlacementTest, APartThatCannotBeBoundIsLeftOutAndTheRestPasted) {
  PlaceRcCircuit();
  CopyEverything();
  std::vector<PasteItem*> parts;
  for (auto& item : Buffer().items)
    if (item->kind == kItemPart) parts.push_back(item.get());
  ASSERT_GE(parts.size(), 2u);
  ASSERT_STREQ(parts[0]->part.reference, "R1");
  ASSERT_STREQ(parts[1]->part.reference, "C1");
  SymbolFree(parts[0]->symbolCopy);
  parts[0]->symbolCopy = nullptr;
  parts[1]->modelLink.path = static_cast<char*>(std::calloc(1, 1));  // names nothing
  parts[1]->part.modelLink = &parts[1]->modelLink;
  const int partCount = Doc().gPartCount, wires = Doc().gWireCount, labels = Doc().gLabelCount;
  PasteAt(800, 640);
  EXPECT_EQ(Doc().gPartCount, 2 * partCount - 2);
  EXPECT_EQ(Doc().gWireCount, 2 * wires);
  EXPECT_EQ(Doc().gLabelCount, 2 * labels);
  const std::vector<qv::BoxRequest>& shown = messages_->Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Paste part R1 symbol info not available");
  EXPECT_EQ(shown[1].text.rfind("Paste part C1 cannot keep its model link", 0), 0u) << shown[1].text;
}

TEST_F(PastePlacementTest, ABufferOfAnotherSymbolScaleIsNotPasted) {
  PlaceRcCircuit();
  CopyEverything();
  Buffer().scale = 2;
  Command(kCmdPaste);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(messages_->LastText(), "Paste object(s) symbol scale, x2, is not compatible");
}

// A block pasted where its name is taken asks for a new name; the
// generator's symbol is named after it.
TEST_F(PastePlacementTest, ABlockWhoseNameIsTakenIsRenamed) {
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "%s", "AMP");
  block->areaX1 = 100, block->areaY1 = 100, block->areaX2 = 203, block->areaY2 = 150;
  block->symbolSettings = SymbolGenSettingsInit(static_cast<SymbolGenSettings*>(std::malloc(sizeof(SymbolGenSettings))));
  build_.Wire({120, 120}, {184, 120});
  Doc().gWireListTail->owner = block;
  Doc().gWireListTail->selected = 1;
  View().gSelectMode = kSelectSubckt;
  View().gSelectedCount = 1;
  Doc().gCurrentCircuit = block;
  Command(kCmdCopy);
  ASSERT_EQ(Buffer().blockHeld, 1);

  std::string asked;
  SetInputTextDialogRunner([&](const char* caption, const char* prompt, std::string* text) {
    asked = std::string(caption) + " / " + prompt + " / " + *text;
    *text = "AMP2";
    return 1;
  });
  PasteAt(600, 400);
  EXPECT_EQ(asked, "PASTE SUBCIRCUIT: AMP / Already exists! Enter new name: / AMP");
  ASSERT_EQ(Doc().gSubcktCount, 3);
  SubcktRecord* pasted = Doc().gSubcktListTail;
  EXPECT_STREQ(pasted->name, "AMP2");
  ASSERT_NE(pasted->symbolSettings, nullptr);
  EXPECT_STREQ(pasted->symbolSettings->name, "XAMP2");
  EXPECT_EQ(pasted->areaX2 - pasted->areaX1, 103);
  EXPECT_EQ(Doc().gWireListTail->owner, pasted);
  EXPECT_EQ(Doc().gCurrentCircuit, Doc().gSubcktListHead);
}

// A group wider than the view zooms out until it fits, no further than
// the whole page.
TEST_F(PastePlacementTest, AWideGroupZoomsOutToFit) {
  build_.Wire({40, 320}, {1400, 320});
  CopyEverything();
  SetView(800, 600);
  Command(kCmdPaste);
  EXPECT_EQ(View().gEditState, EditPasteGroup);
  EXPECT_NE(Doc().gZoomLevel, kZoom100);
  RightPress(400, 300);
}

}  // namespace
