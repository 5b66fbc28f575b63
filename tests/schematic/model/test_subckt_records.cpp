/*
 * Checks subcircuit records against live drawing data: gathering and sorting pins, block areas and
 * their warnings, the circuit list, undo snapshots, selection and the stored byte images. The
 * tests work on shared document state, where Doc().gCurrentCircuit decides which circuit a new
 * wire or pin part belongs to and which one the collecting and area routines read. A test
 * therefore switches that pointer before adding members, and switches it back to top_ before
 * checks that concern the top level.
 */
#include "schematic/model/subckt_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/memory.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/object_fixture.h"

namespace {

class SubcktTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    port_ = MakePinSymbol("IO", kSymbolPort, {{2, 0, 0, 8}}, {-8, -8, 8, 8});
  }
  SubcktRecord* NewBlock(const char* name) {
    SubcktRecord* b = NewSubckt();
    std::snprintf(b->name, sizeof b->name, "%s", name);
    return b;
  }
  // Adds the port parts in the given order, so a list that comes back rearranged shows the sort at
  // work. References are copied out as strings before FreePartList releases the parts, and the
  // empty list lets the next call start afresh.
  std::vector<std::string> PinOrder(std::initializer_list<const char*> references) {
    for (const char* r : references) AddPart(port_, r);
    CollectSubcktPins();
    std::vector<std::string> out;
    for (int i = 0; i < Doc().gCurrentCircuit->pinCount; ++i) out.push_back(Doc().gCurrentCircuit->pins[i]->reference);
    FreePartList();
    return out;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& box : messages_->Shown()) out.push_back(box.text);
    return out;
  }
  SymbolRecord* port_ = nullptr;
};

TEST_F(SubcktTest, PinOrder) {
  using Order = std::vector<std::string>;
  // The digits compare as a number: 2 comes before 10, where plain text order would put P10 ahead
  // of P2.
  EXPECT_EQ(PinOrder({"P10", "P2", "P1"}), (Order{"P1", "P2", "P10"}));
  EXPECT_EQ(PinOrder({"out", "IN", "Gnd"}), (Order{"Gnd", "IN", "out"}));
  // A named pin against a numbered one compares as text.
  EXPECT_EQ(PinOrder({"P2", "IN", "P1"}), (Order{"IN", "P1", "P2"}));
  // Pins the rules do not tell apart keep the order of the part list.
  EXPECT_EQ(PinOrder({"B1", "A1"}), (Order{"B1", "A1"}));
  // Only the current circuit's I/O pins count.
  AddPart(port_, "P1")->owner = NewBlock("X");
  AddResistor("R1", 0, 0);
  // The list now holds a port owned by X and a resistor, which is no port, so neither is collected
  // and the pin array pointer is null.
  EXPECT_EQ(CollectSubcktPins(), 0);
  EXPECT_EQ(top_->pins, nullptr);
}

TEST_F(SubcktTest, PinSortStaysInBoundsForMixedPins) {
  // Numbered and named pins together do not form a consistent order; the
  // sort must still only permute the pins it was given.
  std::vector<PartRecord> parts(64);
  std::vector<PartRecord*> pins;
  // The eight names repeat over 64 parts, giving eight pins of each reference. Parts 0 and 8 are
  // both P3, which the last check of this test relies on.
  const char* names[] = {"P3", "A", "P1", "b9", "Z", "P20", "c", "N5"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    InitPart(&parts[i]);
    std::snprintf(parts[i].reference, sizeof parts[i].reference, "%s", names[i % 8]);
    pins.push_back(&parts[i]);
  }
  std::vector<PartRecord*> sorted = pins;
  SortSubcktPins(sorted.data(), static_cast<int>(sorted.size()));
  // Sorting both pointer lists by address removes the effect of the pin order, so equality means
  // that no pin was lost, doubled or invented.
  std::vector<PartRecord*> a = pins, b = sorted;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  // Where the rules decide, neighbours are in order.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    EXPECT_FALSE(CompareSubcktPins(sorted[i], sorted[i - 1]) && !CompareSubcktPins(sorted[i - 1], sorted[i]))
        << i;
  // The comparison must be strict: a pin is not before another with the same reference, as a sort
  // needs from its ordering.
  EXPECT_FALSE(CompareSubcktPins(&parts[0], &parts[8]));  // equal references
}

TEST_F(SubcktTest, BlockAreaFromMembers) {
  SubcktRecord* b = NewBlock("B1");
  Doc().gCurrentCircuit = b;
  // Wires only: no margin, no grid step, corner at the origin.
  AddWire(100, 100, 200, 100);
  AddWire(200, 100, 200, 180);
  ComputeSubcktArea();
  EXPECT_EQ(std::vector<int>({b->areaX1, b->areaY1, b->areaX2, b->areaY2}), (std::vector<int>{0, 0, 200, 180}));
  // A part adds its box and margin, then the grid step goes round all.
  AddResistor("R1", 300, 300);  // box -16..16, -8..8
  ComputeSubcktArea();
  // The left and top come from the wires at 100. R1's box ends at 316 and 308, the part margin of
  // 8 makes that 324 and 316, and the grid step of 8 gives 332 and 324. The area is 92, 92, 332,
  // 324.
  EXPECT_EQ(std::vector<int>({b->areaX1, b->areaY1, b->areaX2, b->areaY2}),
            (std::vector<int>{100 - 8, 100 - 8, 316 + 8 + 8, 308 + 8 + 8}));
  // A part at the sheet edge clamps the area to the sheet.
  AddResistor("R2", View().gSheetExtent.width - 4, 4);
  ComputeSubcktArea();
  // R2's box alone reaches 12 past the sheet width and up to -4, so both sides must be pulled back
  // to the sheet.
  EXPECT_EQ(b->areaX2, View().gSheetExtent.width);
  EXPECT_EQ(b->areaY1, 0);
  // A junction dot neither grows the area nor fills the block.
  FreeWireList();
  FreePartList();
  AddDot(1000, 1000);
  ComputeSubcktArea();
  EXPECT_EQ(std::vector<int>({b->areaX1, b->areaY1, b->areaX2, b->areaY2}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(SubcktIsEmpty(b), 1);
  b->areaX2 = 10;
  // Emptiness is judged by the members, not by the stored rectangle: a leftover area does not make
  // the block count as filled.
  EXPECT_EQ(SubcktIsEmpty(b), 1);
  AddLabel("A", 50, 50)->owner = b;
  EXPECT_EQ(SubcktIsEmpty(b), 0);
  ComputeSubcktArea();
  // Worked out, this is 42, 34, 82, 66: the label reaches 24 to the right and 8 up and down from
  // its point at 50, 50, with 8 more on each side.
  EXPECT_EQ(std::vector<int>({b->areaX1, b->areaY1, b->areaX2, b->areaY2}),
            (std::vector<int>{50 - 8, 50 - 8 - 8, 50 + 24 + 8, 50 + 8 + 8}));
  Doc().gCurrentCircuit = top_;
}

TEST_F(SubcktTest, BlockChecksOfTheTopLevel) {
  SubcktRecord* b = NewBlock("B1");
  b->areaX1 = 100, b->areaY1 = 100, b->areaX2 = 300, b->areaY2 = 300;
  EXPECT_EQ(CheckBlockArea(0, 0, 50, 50, "wire added"), 0);
  // The rectangle 0..150 overlaps the block's 100..300 at one corner, and that is enough. The
  // caller's words become part of the message.
  EXPECT_EQ(CheckBlockArea(0, 0, 150, 150, "wire added"), 1);
  EXPECT_EQ(messages_->LastText(), "Top level circuit wire added\nwithin subcircuit B1 block area");
  Doc().gCurrentCircuit = b;  // inside an open subcircuit nothing is checked
  EXPECT_EQ(CheckBlockArea(0, 0, 150, 150, "wire added"), 0);
  Doc().gCurrentCircuit = top_;

  // Wires are x1, y1, x2, y2. With secondBlock set, B2 covers 500..600 beside B1, and hits in two
  // blocks are summed into one message that names neither.
  struct Case {
    std::vector<std::vector<int>> wires;
    bool secondBlock;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{}, false, {}},
      {{{120, 120, 140, 120}}, false, {"Page 1 top level circuit wire\nwithin subcircuit B1 block area"}},
      {{{120, 120, 140, 120}, {120, 160, 140, 160}}, false,
       {"Page 1: 2 top level circuit wires\nwithin subcircuit B1 block area"}},
      {{{120, 120, 140, 120}, {520, 520, 540, 520}}, true,
       {"Page 1: 2 top level circuit wires\nwithin subcircuit block areas"}},
  };
  for (const Case& c : cases) {
    FreeWireList();
    messages_->Clear();
    SubcktRecord* second = nullptr;
    if (c.secondBlock) {
      second = NewBlock("B2");
      second->areaX1 = 500, second->areaY1 = 500, second->areaX2 = 600, second->areaY2 = 600;
    }
    for (const auto& w : c.wires) AddWire(w[0], w[1], w[2], w[3]);
    // The result is a flag, not a count: two offending wires still return 1.
    EXPECT_EQ(CheckSubcktBlockAreas(), c.texts.empty() ? 0 : 1);
    EXPECT_EQ(Texts(), c.texts);
    // B2 has to go before the part check below, which expects B1 to be the sole block.
    if (second) DeleteSubckt(second);
  }
  // A large part around the area holds none of its corners: no warning.
  FreeWireList();
  messages_->Clear();
  SymbolRecord* big = MakeSymbol("BIG", kSymbolPart, nullptr, {-400, -400, 400, 400});
  // Centred on 200, 200 the box spans -200..600, so its corners lie outside the 100..300 area. The
  // label is then the single object reported.
  AddPart(big, "U1", 200, 200);
  AddLabel("L", 150, 150)->owner = top_;
  EXPECT_EQ(CheckSubcktBlockAreas(), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Page 1 top level circuit label L\nwithin subcircuit B1 block area"}));
}

TEST_F(SubcktTest, ListOperationsKeepThePageEntry) {
  SubcktRecord* a = NewBlock("A");
  SubcktRecord* b = NewBlock("B");
  EXPECT_EQ(Doc().gSubcktCount, 3);
  EXPECT_EQ(a->firstNode, 1);
  EXPECT_EQ(a->index, -1);
  Doc().gCurrentCircuit = b;
  EXPECT_EQ(DeleteSubckt(b), 1);
  // Deleting the circuit being edited must not leave the current pointer on a freed record, so it
  // falls back to the top level. The tail moves to A in both the document and the page entry.
  EXPECT_EQ(Doc().gCurrentCircuit, top_);
  EXPECT_EQ(Doc().gSubcktListTail, a);
  EXPECT_EQ(Doc().gPageTable[0].circuitCount, 2);
  EXPECT_EQ(Doc().gPageTable[0].circuitTail, a);
  EXPECT_EQ(DeleteSubckt(b), 0);
  // Two circuits remain, the top level and A, so 0 and 1 are the indexes a lookup accepts.
  a->index = 1;
  EXPECT_EQ(SubcktByIndex(1), a);
  EXPECT_EQ(SubcktByIndex(2), nullptr);
  a->index = 2;  // an index at the count is never looked up
  EXPECT_EQ(SubcktByIndex(2), nullptr);
  int page = -1;
  // The lookup ignores case. The page starts at -1, so the 0 checked next proves that it was
  // written.
  EXPECT_EQ(FindSubcktByName("a", &page), a);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(FindSubcktByName("nothing", &page), nullptr);
  Doc().gPageInfo[0].firstNode = 40;
  ASSERT_EQ(NewTopLevelCircuit(), 1);
  // The list was replaced by one new circuit, so the fixture's old pointer has to be refreshed.
  // Its first node comes from the page info, 40 here, not the 1 that NewSubckt gives.
  top_ = Doc().gSubcktListHead;
  EXPECT_EQ(Doc().gSubcktCount, 1);
  EXPECT_EQ(Doc().gCurrentCircuit, top_);
  EXPECT_EQ(top_->firstNode, 40);
  qv::FailNextAllocations(1);
  EXPECT_EQ(NewSubckt(), nullptr);
  // A failed allocation must leave the list as it was, with the count unchanged.
  EXPECT_EQ(Doc().gSubcktCount, 1);
}

TEST_F(SubcktTest, SnapshotAndRestoreForUndo) {
  SubcktRecord* a = NewBlock("AMP");
  a->description = DuplicateString("an amplifier");
  a->paramCount = 1;
  a->params = static_cast<SubcktParam*>(MemAlloc(sizeof(SubcktParam)));
  std::snprintf(a->params[0].name, sizeof a->params[0].name, "GAIN");
  a->params[0].defaultValue = 10.0f;
  a->params[0].description = DuplicateString("voltage gain");
  a->symbolSettings = SymbolGenSettingsDuplicate(&Session().gGenSettings);
  a->areaX2 = 50;
  AddPart(port_, "P1");
  Doc().gCurrentCircuit = a;
  AddPart(port_, "P2");
  CollectSubcktPins();
  int count = 0, current = -1;
  SubcktRecord* array = SnapshotSubcktList(&count, &current);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(current, 1);
  // Taking the snapshot also numbers the live records by list position: top level 0, AMP 1.
  EXPECT_EQ(a->index, 1);
  // Pins point at part records, so the copy holds none, although P2 was collected just before.
  EXPECT_EQ(array[1].pinCount, 0);
  // The copy has its own settings and texts, so deleting the live record below cannot free what
  // the undo needs.
  EXPECT_NE(array[1].symbolSettings, a->symbolSettings);
  EXPECT_NE(array[1].description, a->description);
  EXPECT_STREQ(array[1].params[0].description, "voltage gain");
  // Undo cuts the list to its top-level circuit and restores the rest.
  DeleteSubckt(a);
  SubcktRecord* table[2] = {};
  ASSERT_EQ(RestoreSubcktList(array, count, table), 1);
  // The table gives the live record for each snapshot index. Slot 0 is the existing top-level
  // circuit, which is kept and not created again.
  EXPECT_EQ(table[0], top_);
  ASSERT_NE(table[1], nullptr);
  EXPECT_STREQ(table[1]->name, "AMP");
  EXPECT_STREQ(table[1]->description, "an amplifier");
  EXPECT_EQ(table[1]->areaX2, 50);
  EXPECT_EQ(table[1]->rebuildNodes, 1);
  EXPECT_NE(table[1]->symbolSettings, nullptr);
  // Restoring hands the settings over to the live record and clears the snapshot's pointer.
  // Otherwise FreeSubcktSnapshot would release settings still in use.
  EXPECT_EQ(array[1].symbolSettings, nullptr);
  EXPECT_EQ(Doc().gPageTable[0].circuitCount, 2);
  FreeSubcktSnapshot(array, count);
  Doc().gCurrentCircuit = top_;
  // Without subcircuits the snapshot is one initialised slot.
  DeleteSubckt(table[1]);
  array = SnapshotSubcktList(&count, &current);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(current, 0);
  ASSERT_EQ(RestoreSubcktList(array, count, table), 1);
  EXPECT_EQ(Doc().gSubcktCount, 1);
  FreeSubcktSnapshot(array, count);
}

TEST_F(SubcktTest, MembersSelectedWithTheHighlight) {
  SubcktRecord* b = NewBlock("B");
  Doc().gCurrentCircuit = b;
  WireRecord* w = AddWire(0, 0, 40, 0);
  JunctionRecord* dot = AddDot(0, 0);
  Doc().gCurrentCircuit = top_;
  // Added while top_ is current, this wire belongs to the top level and must stay unselected. The
  // dot is checked by its colour instead of a selected flag.
  WireRecord* other = AddWire(0, 40, 40, 40);
  Doc().gCurrentCircuit = b;
  SelectSubcktMembers();
  EXPECT_EQ(w->selected, 1);
  EXPECT_EQ(dot->colour, View().gDrawColours.highlight);
  EXPECT_EQ(other->selected, 0);
  Doc().gCurrentCircuit = top_;
}

TEST_F(SubcktTest, ImagesAreByteExact) {
  SubcktRecord* r = NewBlock("FILTER");
  r->index = 3;
  r->description = DuplicateString("d");
  for (int i = 0; i < 32; ++i) r->reserved1[i] = static_cast<char>(i + 1);
  r->paramCount = 2;
  r->params = static_cast<SubcktParam*>(MemAlloc(2 * sizeof(SubcktParam)));
  std::memset(r->params, 0, 2 * sizeof(SubcktParam));
  for (int i = 0; i < 26; ++i) r->referenceCounters[i] = i * 3;
  r->areaX1 = 10, r->areaY1 = 20, r->areaX2 = 30, r->areaY2 = 40;
  r->drawBorder = 1, r->firstNode = 5, r->rebuildNodes = 1, r->autoSymbol = 1, r->reserved2 = 99;
  r->symbol = resistor_;
  qv::ByteWriter out;
  WriteSubcktImage(out, *r);
  ASSERT_EQ(out.bytes().size(), kSubcktRecordSize);
  qv::ByteReader in(out.bytes());
  EXPECT_EQ(in.I32At(0), 3);
  // A pointer is stored as 1 or 0 for present or absent, here the description. Offset 240 is 0
  // because no symbol settings were set.
  EXPECT_EQ(in.I32At(4), 1);
  EXPECT_EQ(in.FixedTextAt(8, 32), "FILTER");
  EXPECT_EQ(out.bytes()[40], 1);
  EXPECT_EQ(out.bytes()[71], 32);
  EXPECT_EQ(in.I32At(80), 2);
  EXPECT_EQ(in.I32At(84), 1);
  // The counters start at 88 with four bytes each, so the last is at 188 and holds 25 * 3 = 75;
  // the area follows at 192.
  EXPECT_EQ(in.I32At(88 + 4 * 25), 75);
  EXPECT_EQ(in.I32At(192), 10);
  EXPECT_EQ(in.I32At(204), 40);
  EXPECT_EQ(in.I32At(208), 1);
  EXPECT_EQ(in.I32At(212), 5);
  EXPECT_EQ(in.I32At(228), 1);
  EXPECT_EQ(in.I32At(236), 99);
  EXPECT_EQ(in.I32At(240), 0);
  EXPECT_EQ(in.I32At(244), 1);
  SubcktRecord back{};
  // The image cannot carry addresses, so the slots tell the reader which pointers were set when
  // the record was written.
  SubcktImageSlots slots;
  ASSERT_TRUE(ReadSubcktImage(in, &back, &slots));
  EXPECT_TRUE(slots.description);
  EXPECT_TRUE(slots.params);
  EXPECT_FALSE(slots.symbolSettings);
  EXPECT_TRUE(slots.symbol);
  // The pointers are borrowed from r so that the second image has the same presence words; without
  // them the byte comparison would differ there.
  back.description = r->description;
  back.params = r->params;
  back.symbol = r->symbol;
  qv::ByteWriter again;
  WriteSubcktImage(again, back);
  EXPECT_EQ(ImageDifferences(out.bytes(), again.bytes()), "");
  // Pins and the node table are never stored.
  std::vector<std::uint8_t> raw = out.bytes();
  // Nonzero bytes planted in the pin and node fields must be ignored on reading, since a count
  // without its table would send later code through a null pointer.
  raw[72] = 4, raw[220] = 9, raw[224] = 1;
  for (int i = 8; i < 40; ++i) raw[i] = 'N';
  qv::ByteReader rawIn(raw);
  ASSERT_TRUE(ReadSubcktImage(rawIn, &back, &slots));
  EXPECT_EQ(back.pinCount, 0);
  EXPECT_EQ(back.nodeCount, 0);
  EXPECT_EQ(back.nodeTable, nullptr);
  // The 32-byte name field is filled without a terminator, so the reader has to stop at 31
  // characters and end the string itself.
  EXPECT_EQ(std::string(back.name), std::string(31, 'N'));

  SubcktParam p{};
  std::snprintf(p.name, sizeof p.name, "RLOAD");
  p.defaultValue = 1.5e3f;
  p.description = r->description;
  qv::ByteWriter pOut;
  WriteSubcktParamImage(pOut, p);
  ASSERT_EQ(pOut.bytes().size(), kSubcktParamSize);
  qv::ByteReader pIn(pOut.bytes());
  // F32 reads at the current position, so it needs the Seek, while I32At takes its own offset. The
  // position goes back to 0 before the whole parameter is read.
  pIn.Seek(16);
  EXPECT_FLOAT_EQ(pIn.F32(), 1.5e3f);
  EXPECT_EQ(pIn.I32At(20), 1);
  pIn.Seek(0);
  SubcktParam pBack{};
  bool hasDescription = false;
  ASSERT_TRUE(ReadSubcktParamImage(pIn, &pBack, &hasDescription));
  EXPECT_TRUE(hasDescription);
  EXPECT_STREQ(pBack.name, "RLOAD");
}

}  // namespace
