// Undo: insertion marks, the snapshot taken before a delete that includes a
// subcircuit block, and undo that runs out of memory half way.
#include "schematic/model/undo.h"

#include <cstring>

#include "common/memory.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/page_fixture.h"

namespace {

// Every pointer of the current page, to see that a failed undo left it as
// it was.
struct PageShape {
  std::vector<const void*> objects;
  std::vector<const void*> links;  // owners and labels, in list order
  // Collect stops at the count or at the end of the list, whichever comes first, so a count larger
  // than its list shows only here.
  std::vector<int> counts;
  const void* current = nullptr;

  // Compares addresses, not the contents of the records behind them.
  bool operator==(const PageShape&) const = default;
};

// Appends the list's records and then a null, so that a record that moves from the end of one list
// to the start of the next makes a difference. The count bounds the walk even if the links form a
// ring.
template <typename Record>
void Collect(Record* head, int count, std::vector<const void*>* out) {
  Record* r = head;
  for (int i = 0; r && i < count; ++i, r = r->next) out->push_back(r);
  out->push_back(nullptr);
}

PageShape ShapeOfPage() {
  PageShape s;
  Collect(Doc().gPartListHead, Doc().gPartCount, &s.objects);
  Collect(Doc().gWireListHead, Doc().gWireCount, &s.objects);
  Collect(Doc().gJunctionListHead, Doc().gJunctionCount, &s.objects);
  Collect(Doc().gLabelListHead, Doc().gLabelCount, &s.objects);
  Collect(Doc().gTextListHead, Doc().gTextCount, &s.objects);
  Collect(Doc().gGraphicListHead, Doc().gGraphicCount, &s.objects);
  Collect(Doc().gSubcktListHead, Doc().gSubcktCount, &s.objects);
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next) {
    s.links.push_back(p->owner);
    // A part without pinNodes adds only its owner.
    for (int n = 0; p->pinNodes && n < p->symbol->pinCount; ++n) s.links.push_back(p->pinNodes[n].label);
  }
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next) {
    s.links.push_back(w->owner);
    s.links.push_back(w->label);
  }
  s.counts = {Doc().gPartCount, Doc().gWireCount, Doc().gJunctionCount, Doc().gLabelCount, Doc().gTextCount, Doc().gGraphicCount, Doc().gSubcktCount};
  s.current = Doc().gCurrentCircuit;
  return s;
}

class UndoTest : public PageFixture {
 protected:
  void TearDown() override {
    // Failure injection is switched off first, so that the base class does not clean up under it
    // when a test has ended early.
    qv::FailNextAllocations(0);
    PageFixture::TearDown();
  }

  NodeLabelRecord* LabelNamed(const char* name) {
    for (NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next)
      if (std::strcmp(l->name, name) == 0) return l;
    return nullptr;
  }
  PartRecord* PartNamed(const char* reference) {
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
      if (std::strcmp(p->reference, reference) == 0) return p;
    return nullptr;
  }

  // A top-level RC input (R1, a wire labelled IN, a dot) and an amplifier
  // block AMP with R2, R3, a wire labelled OUT, a dot and a text box.
  void BuildBlockPage() {
    // Kept to make the top level current again at the end, as the block is current while its own
    // objects are added.
    SubcktRecord* top = Doc().gSubcktListHead;
    PartRecord* r1 = AddResistor("R1", 0, 0);
    r1->paramLines[0] = DuplicateString("TC=0.001");
    WireRecord* in = AddWire(16, 0, 96, 0);
    // Wire and pin share one label record. After an undo both must again point to the same record.
    in->label = AddLabel("IN", 40, -8);
    r1->pinNodes[1].label = in->label;
    AddDot(96, 0);

    SubcktRecord* block = NewSubckt();
    std::strcpy(block->name, "AMP");
    block->description = DuplicateString("gain stage");
    block->params = static_cast<SubcktParam*>(MemAlloc(sizeof(SubcktParam)));
    block->params[0] = {"GAIN", 10.0f, DuplicateString("voltage gain")};
    block->paramCount = 1;
    block->symbolSettings = SymbolGenSettingsInit(static_cast<SymbolGenSettings*>(MemAlloc(sizeof(SymbolGenSettings))));
    // The area encloses the block's objects, x 200 to 300 and the note at 180, and leaves out
    // those of the top level, which end at x 96.
    block->areaX1 = 160;
    block->areaY1 = -48;
    block->areaX2 = 360;
    block->areaY2 = 48;
    block->drawBorder = 1;
    // From here on the new objects are the block's: the tests expect R2, R3 and OUT to have it as
    // owner.
    Doc().gCurrentCircuit = block;
    PartRecord* r2 = AddResistor("R2", 200, 0);
    AllocPartAttributes(r2, 21);
    r2->attributes[3].text = DuplicateString("1%");
    r2->netlistTemplate = DuplicateString("%r %1 %2 %v");
    PartRecord* r3 = AddResistor("R3", 300, 0);
    // Set so that a test can see that a restored copy does not keep the flag.
    r3->disabled = 1;
    WireRecord* out = AddWire(216, 0, 284, 0);
    out->label = AddLabel("OUT", 240, -8);
    r2->pinNodes[1].label = out->label;
    r3->pinNodes[0].label = out->label;
    AddDot(250, 0);
    TextRecord* note = NewTextObject();
    std::strcpy(note->text, "");
    note->boxFlag = 1;
    note->boxLines = DuplicateString("Gain 10\nBandwidth 1 MHz");
    note->x = 180;
    note->y = 20;
    note->owner = block;
    Doc().gCurrentCircuit = top;
  }

  // What Delete does with the block selected in the Subcircuit select mode,
  // R1 picked up as well: the snapshot first, then the objects and the
  // block's record go.
  void DeleteBlockAsTheDeleteCommandDoes() {
    View().gSelectMode = 2;
    // The block is the second entry of the list, after the top level, and has to be current before
    // its members are selected.
    Doc().gCurrentCircuit = Doc().gSubcktListHead->next;
    SelectSubcktMembers();
    // R1 belongs to the top level, so the undo has to restore parts of two different owners. The
    // page must hold an R1, as the result is not checked for null.
    PartNamed("R1")->selected = 1;
    // This has to come while the objects are still on the page. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    UndoSnapshot();
    ASSERT_EQ(Doc().gUndoState, kUndoSnapshotHeld);
    // The selected records are gathered first and deleted afterwards, since a loop that deleted as
    // it went would read next from a record already gone. The other kinds below follow the same
    // pattern.
    std::vector<PartRecord*> parts;
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
      if (p->selected) parts.push_back(p);
    for (PartRecord* p : parts) DeletePart(p);
    std::vector<WireRecord*> wires;
    for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
      if (w->selected) wires.push_back(w);
    for (WireRecord* w : wires) DeleteWire(w);
    std::vector<JunctionRecord*> dots;
    for (JunctionRecord* d = Doc().gJunctionListHead; d; d = d->next)
      if (d->selected) dots.push_back(d);
    for (JunctionRecord* d : dots) DeleteJunction(d);
    std::vector<NodeLabelRecord*> labels;
    for (NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next)
      if (l->selected) labels.push_back(l);
    for (NodeLabelRecord* l : labels) DeleteNodeLabelRefs(l);
    std::vector<TextRecord*> texts;
    for (TextRecord* t = Doc().gTextListHead; t; t = t->next)
      if (t->selected) texts.push_back(t);
    for (TextRecord* t : texts) DeleteTextObject(t);
    // The block goes after its members, and gCurrentCircuit is moved to the top level right away,
    // because it still points to the deleted record.
    DeleteSubckt(Doc().gCurrentCircuit);
    Doc().gCurrentCircuit = Doc().gSubcktListHead;
    View().gSelectMode = 0;
    MarkModified();
  }

  // Frees the page and starts it again empty.
  void EmptyThePage() {
    // The undo data goes before the lists, since a mark refers to an object of the page.
    // NewTopLevelCircuit comes last and provides the top level that BuildBlockPage expects at the
    // head of the list.
    UndoClear();
    FreePartList();
    FreeWireList();
    FreeJunctionList();
    FreeNodeLabelList();
    FreeTextList();
    FreeGraphicsList();
    NewTopLevelCircuit();
  }
};

TEST_F(UndoTest, NothingToUndoAndOneLevelOnly) {
  UndoCommand();
  AddResistor("R1", 0, 0);
  UndoMarkInsert(kMarkPart);
  std::vector<std::pair<int, bool>> items;
  // The callback receives the item's number and whether it is enabled: on while the mark is held,
  // off once the undo has used it up.
  EnableUndoMenuItem([&](int id, bool on) { items.emplace_back(id, on); });
  UndoCommand();
  EnableUndoMenuItem([&](int id, bool on) { items.emplace_back(id, on); });
  UndoCommand();
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Undo buffer empty", "Undo buffer empty"}));
  EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{238, true}, {238, false}}));
  EXPECT_EQ(Doc().gPartCount, 0);
}

TEST_F(UndoTest, PlacedPartGoesAndItsNumberIsFreeAgain) {
  AddResistor("R1", 0, 0);
  // This record never enters the page's list; it only tells NextReferenceNumber which kind of part
  // is asked about.
  PartRecord fresh{};
  InitPart(&fresh);
  fresh.symbol = resistor_;
  int index;
  AddResistor("R2", 64, 0);
  UndoMarkInsert(kMarkPart);
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 3);
  Doc().gModifiedCount = 0;
  UndoCommand();
  EXPECT_EQ(PartReferences(), std::vector<std::string>{"R1"});
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 2);
  // The undo is itself a change of the document, so it raises the count instead of taking it back.
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(Doc().gSubcktListHead->rebuildNodes, 1);
}

TEST_F(UndoTest, WireStrokeGoesWhole) {
  WireRecord* before = AddWire(0, 0, 0, 64);
  // A wire mark is set before the stroke is drawn, unlike a part mark, which follows the placed
  // part. It remembers the last wire already there, and the undo removes what was added after it.
  UndoMarkInsert(kMarkWire);
  AddWire(0, 64, 64, 64);
  AddWire(64, 64, 64, 128);
  UndoCommand();
  ASSERT_EQ(Doc().gWireCount, 1);
  EXPECT_EQ(Doc().gWireListHead, before);
  // A stroke on an empty page: every wire was the stroke's.
  EmptyThePage();
  FreeWireList();
  // With no wire on the page the mark has none to remember, and the undo then takes all the wires.
  UndoMarkInsert(kMarkWire);
  AddWire(0, 0, 64, 0);
  AddWire(64, 0, 64, 64);
  UndoCommand();
  EXPECT_EQ(Doc().gWireCount, 0);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(UndoTest, WireMarkMergedAwayIsNeverFollowed) {
  WireRecord* marked = AddWire(0, 0, 64, 0);
  UndoMarkInsert(kMarkWire);
  WireRecord* stroke = AddWire(64, 0, 128, 0);
  // Merging joined the stroke's wire with the marked one, which is gone.
  stroke->x1 = 0;
  SetWireDelta(stroke);
  // The mark now refers to a record that is gone. The undo must find this out without reading the
  // record, report it, leave the joined wire alone and drop the mark.
  DeleteWire(marked);
  UndoCommand();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot complete undo"});
  ASSERT_EQ(Doc().gWireCount, 1);
  EXPECT_EQ(Doc().gWireListHead, stroke);
  EXPECT_EQ(Doc().gUndoState, kUndoEmpty);
}

TEST_F(UndoTest, OtherMarksTakeTheirObjectAway) {
  WireRecord* w = AddWire(0, 0, 64, 0);
  w->label = AddLabel("CLK", 8, -8);
  UndoMarkInsert(kMarkLabel);
  UndoCommand();
  EXPECT_EQ(Doc().gLabelCount, 0);
  // The wire stays when its label goes, so its pointer has to be cleared or it would refer to a
  // deleted record.
  EXPECT_EQ(w->label, nullptr);

  AddDot(64, 0);
  UndoMarkInsert(kMarkJunction);
  UndoCommand();
  EXPECT_EQ(Doc().gJunctionCount, 0);

  NewTextObject();
  UndoMarkInsert(kMarkText);
  UndoCommand();
  EXPECT_EQ(Doc().gTextCount, 0);

  AppendGraphic();
  UndoMarkInsert(kMarkGraphic);
  UndoCommand();
  EXPECT_EQ(Doc().gGraphicCount, 0);

  // A marked object already deleted another way: nothing else goes.
  AddDot(0, 0);
  JunctionRecord* other = AddDot(8, 0);
  UndoMarkInsert(kMarkJunction);
  // The dot at 0,0 is now the last in the list, and the undo must not take it in place of the
  // marked one. Unlike the wire case, this passes without a message.
  DeleteJunction(other);
  UndoCommand();
  EXPECT_EQ(Doc().gJunctionCount, 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(UndoTest, DeletedBlockComesBackWithOwnersCircuitAndLabels) {
  BuildBlockPage();
  DeleteBlockAsTheDeleteCommandDoes();
  ASSERT_EQ(Doc().gSubcktCount, 1);
  ASSERT_EQ(Doc().gPartCount, 0);
  // The label left is IN, which belongs to the top level and was not selected. The restored R1 has
  // to point to this record; a second IN would show later as a count of 3.
  ASSERT_EQ(Doc().gLabelCount, 1);
  SubcktRecord* top = Doc().gSubcktListHead;
  Doc().gSubcktOpen = 1;  // the block was open for editing: it is current again afterwards
  // Cleared so that the check further down can only pass if the undo sets it.
  Doc().gNodesDirty = 0;
  int changes = Doc().gModifiedCount;
  UndoCommand();
  Doc().gSubcktOpen = 0;
  EXPECT_TRUE(TakeMessages().empty());

  ASSERT_EQ(Doc().gSubcktCount, 2);
  EXPECT_EQ(Doc().gSubcktListHead, top);
  // The block comes back as a new entry after the top level, so it is looked up through the list
  // again.
  SubcktRecord* block = top->next;
  EXPECT_STREQ(block->name, "AMP");
  EXPECT_STREQ(block->description, "gain stage");
  ASSERT_EQ(block->paramCount, 1);
  EXPECT_STREQ(block->params[0].description, "voltage gain");
  EXPECT_NE(block->symbolSettings, nullptr);
  EXPECT_EQ(block->areaX2, 360);
  EXPECT_EQ(Doc().gCurrentCircuit, block);

  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R1", "R2", "R3"}));
  PartRecord* r1 = PartNamed("R1");
  PartRecord* r2 = PartNamed("R2");
  PartRecord* r3 = PartNamed("R3");
  // Owners are matched to what is on the page now: R1 goes to the top level, which was never
  // deleted, while R2 and R3 go to the restored block record.
  EXPECT_EQ(r1->owner, top);
  EXPECT_EQ(r2->owner, block);
  EXPECT_EQ(r3->owner, block);
  EXPECT_STREQ(r1->paramLines[0], "TC=0.001");
  EXPECT_STREQ(r2->attributes[3].text, "1%");
  EXPECT_STREQ(r2->netlistTemplate, "%r %1 %2 %v");
  EXPECT_EQ(r3->disabled, 0);  // copies never keep the disabled flag
  EXPECT_EQ(r2->selected, 0);

  // Labels: the kept one and the restored ones, pointed to by wires and pins.
  ASSERT_EQ(Doc().gLabelCount, 2);
  NodeLabelRecord* in = LabelNamed("IN");
  NodeLabelRecord* out = LabelNamed("OUT");
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->owner, top);
  EXPECT_EQ(out->owner, block);
  EXPECT_EQ(r1->pinNodes[1].label, in);
  // This pin never had a label, and a null must come back as null.
  EXPECT_EQ(r1->pinNodes[0].label, nullptr);
  EXPECT_EQ(r2->pinNodes[1].label, out);
  EXPECT_EQ(r3->pinNodes[0].label, out);
  ASSERT_EQ(Doc().gWireCount, 2);
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next) {
    // The start tells the two wires apart: the IN wire begins at x 16, the OUT wire at 216.
    EXPECT_EQ(w->label, w->x1 == 16 ? in : out);
    EXPECT_EQ(w->owner, w->x1 == 16 ? top : block);
  }
  ASSERT_EQ(Doc().gJunctionCount, 2);
  // The dot that stayed is still first, and the restored one is appended at the tail.
  EXPECT_EQ(Doc().gJunctionListHead->owner, top);
  EXPECT_EQ(Doc().gJunctionListTail->owner, block);
  ASSERT_EQ(Doc().gTextCount, 1);
  EXPECT_EQ(Doc().gTextListHead->owner, block);
  EXPECT_STREQ(Doc().gTextListHead->boxLines, "Gain 10\nBandwidth 1 MHz");

  EXPECT_EQ(Doc().gNodesDirty, 1);
  EXPECT_EQ(Doc().gModifiedCount, changes + 1);
  EXPECT_EQ(Doc().gPageTable[0].circuitCount, 2);
  UndoCommand();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Undo buffer empty"});
}

TEST_F(UndoTest, UndoClearsTheSelectionAndTheTopLevelIsCurrent) {
  BuildBlockPage();
  DeleteBlockAsTheDeleteCommandDoes();
  UndoCommand();
  // Here gSubcktOpen was not set before the undo, so the restored block does not become the
  // current circuit as it does in the test above.
  EXPECT_EQ(Doc().gCurrentCircuit, Doc().gSubcktListHead);
  EXPECT_EQ(View().gSelectMode, 0);
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next) EXPECT_EQ(p->selected, 0);
}

TEST_F(UndoTest, RunningOutOfMemoryLeavesThePageAsItWas) {
  int failures = 0;
  bool restored = false;
  // In round k the first k allocations of the undo succeed and the next one fails. k grows until
  // the undo needs no more than k, which ends the loop; 400 is only a bound for the case that this
  // never happens.
  for (int k = 0; k < 400 && !restored; ++k) {
    // Each round needs a fresh page and snapshot, because even a failed undo leaves the undo state
    // empty.
    EmptyThePage();
    BuildBlockPage();
    DeleteBlockAsTheDeleteCommandDoes();
    PageShape before = ShapeOfPage();
    TakeMessages();
    qv::FailAllocationsAfter(k, 1);
    UndoCommand();
    // In the last round the failure has not been used up, so it is cancelled before anything else
    // allocates.
    qv::FailNextAllocations(0);
    std::vector<std::string> shown = TakeMessages();
    EXPECT_EQ(Doc().gUndoState, kUndoEmpty);
    // All three parts were deleted, so a count of 3 means that the undo went through.
    if (Doc().gPartCount == 3) {
      restored = true;
      EXPECT_TRUE(shown.empty()) << k;
      break;
    }
    ++failures;
    // Whatever the undo had already put back must be taken out again, so the page shows the same
    // record addresses, links and counts as before the attempt.
    EXPECT_TRUE(ShapeOfPage() == before) << "failure after " << k << " allocations";
    ASSERT_FALSE(shown.empty()) << k;
    // The first two allocations of an undo, k = 0 and k = 1, have messages of their own; any later
    // failure gives the general one.
    const char* expected = k == 0 ? "Undo error - cannot allocate SUBCKT ptrs."
                           : k == 1 ? "Undo error - cannot allocate label ptrs."
                                    : "Cannot complete undo";
    EXPECT_EQ(shown.back(), expected) << k;
  }
  EXPECT_TRUE(restored);
  // Every record and every text inside one is an allocation that can fail.
  EXPECT_GT(failures, 15);
}

TEST_F(UndoTest, FailedSnapshotIsReportedWhenUndoIsAsked) {
  BuildBlockPage();
  int failed = 0;
  for (int k = 0; k < 200; ++k) {
    qv::FailAllocationsAfter(k, 1);
    // Nothing is deleted in this test, so the same page serves each round, and a new snapshot
    // simply replaces the failed one.
    UndoSnapshot();
    qv::FailNextAllocations(0);
    if (Doc().gUndoState == kUndoSnapshotHeld) break;
    ++failed;
    EXPECT_EQ(Doc().gUndoState, kUndoSnapshotFailed) << k;
  }
  EXPECT_GT(failed, 10);
  // Drops the snapshot that ended the loop, so that the next one starts from an empty state and
  // fails at its first allocation.
  UndoClear();
  qv::FailNextAllocations(1);
  UndoSnapshot();
  // Discards earlier messages, so that the comparison below sees only what the undo command itself
  // shows.
  TakeMessages();
  std::vector<std::pair<int, bool>> items;
  EnableUndoMenuItem([&](int id, bool on) { items.emplace_back(id, on); });
  // A failed snapshot leaves the menu item off, just as an empty buffer does; only the message of
  // the command tells the two apart.
  EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{238, false}}));
  UndoCommand();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"There was an error saving Undo data"});
  EXPECT_EQ(Doc().gPartCount, 3);
}

}  // namespace
