/*
 * Checks the wire list of a schematic and the geometry behind it. Most tests put wires, dots,
 * labels and parts into the document's shared lists, run one operation, and then compare the
 * list's order, head, tail and count with literal results. Wires link to their neighbours, their
 * label and the circuit that owns them, so splitting, merging, copying and saving are each checked
 * for what happens to those links. The distance and pair tests work on plain coordinates or on
 * records that are in no list.
 */
#include "schematic/model/wires.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/memory.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "tests/schematic/object_fixture.h"

namespace {

class WireTest : public ObjectFixture {
 protected:
  // Builds a record that is in no list and has no owner or label. Equal x values make it vertical
  // and everything else counts as horizontal, so the ends passed in should share an x or a y. The
  // delta is derived from the coordinates and therefore has to be set after them.
  static WireRecord Wire(int x1, int y1, int x2, int y2) {
    WireRecord w{};
    w.orientation = x1 == x2 ? kWireVertical : kWireHorizontal;
    w.x1 = x1, w.y1 = y1, w.x2 = x2, w.y2 = y2;
    SetWireDelta(&w);
    return w;
  }
  // Walks from the head along the next links, so a comparison with the result checks the order of
  // the list as well as the coordinates.
  std::vector<std::vector<int>> Ends() const {
    std::vector<std::vector<int>> out;
    for (const WireRecord* w = Doc().gWireListHead; w; w = w->next) out.push_back({w->x1, w->y1, w->x2, w->y2});
    return out;
  }
};

// The code depends on the order of the arguments: a T gives 6 when the second wire ends on the
// first and 4 when the first ends on the second. Both outputs start at -1, so the expected 0, 0 of
// an unconnected pair shows that they are written even then.
TEST_F(WireTest, PairClassesFollowTheirOrder) {
  struct Case {
    WireRecord l, r;
    bool dotAtCrossing;
    int code, x, y;
  };
  const Case cases[] = {
      // Crossing wires connect only at a dot.
      {Wire(0, 0, 40, 0), Wire(20, -10, 20, 10), false, 0, 0, 0},
      {Wire(0, 0, 40, 0), Wire(20, -10, 20, 10), true, 3, 20, 0},
      {Wire(20, -10, 20, 10), Wire(0, 0, 40, 0), true, 3, 20, 0},
      // A T: the end of one on the other, seen from either side.
      {Wire(0, 0, 40, 0), Wire(20, 0, 20, 10), false, 6, 20, 0},
      {Wire(20, 0, 20, 10), Wire(0, 0, 40, 0), false, 4, 20, 0},
      // A corner.
      {Wire(0, 0, 40, 0), Wire(40, 0, 40, 30), false, 5, 40, 0},
      // The same orientation: shared end, overlap, apart.
      {Wire(0, 0, 40, 0), Wire(40, 0, 80, 0), false, 1, 40, 0},
      {Wire(0, 0, 40, 0), Wire(20, 0, 60, 0), false, 2, 40, 0},
      {Wire(0, 0, 0, 40), Wire(0, 20, 0, 60), false, 2, 0, 40},
      {Wire(0, 0, 40, 0), Wire(50, 0, 80, 0), false, 0, 0, 0},
      {Wire(0, 0, 40, 0), Wire(0, 8, 40, 8), false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A dot left at 20, 0 by an earlier case would turn a plain crossing from code 0 into code 3.
    FreeJunctionList();
    if (c.dotAtCrossing) AddDot(20, 0);
    int x = -1, y = -1;
    EXPECT_EQ(ClassifyWirePair(&c.l, &c.r, &x, &y), c.code)
        << c.l.x1 << "," << c.l.y1 << "-" << c.l.x2 << "," << c.l.y2 << " / " << c.r.x1 << "," << c.r.y1;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // A disabled dot or one of another circuit does not join crossing wires.
  FreeJunctionList();
  // Both dots lie exactly on the crossing, where an ordinary dot gives code 3, so only the
  // disabled flag and the foreign owner can account for the 0.
  AddDot(20, 0)->disabled = 1;
  SubcktRecord* block = NewSubckt();
  AddDot(20, 0)->owner = block;
  WireRecord l = Wire(0, 0, 40, 0), r = Wire(20, -10, 20, 10);
  int x, y;
  EXPECT_EQ(ClassifyWirePair(&l, &r, &x, &y), 0);
}

TEST_F(WireTest, MergeJoinsContinuingWiresOfOneCircuit) {
  struct Case {
    std::vector<std::vector<int>> wires;
    bool dotAt40;
    std::vector<std::vector<int>> after;
  };
  // A dot at the shared end keeps two wires apart, and a wire lying inside another disappears into
  // it. In the fifth case the right half is added first, yet the result is 0 to 80; the vertical
  // wire at 80 only forms a corner and stays.
  const Case cases[] = {
      {{{0, 0, 40, 0}, {40, 0, 80, 0}}, false, {{0, 0, 80, 0}}},
      {{{0, 0, 40, 0}, {40, 0, 80, 0}}, true, {{0, 0, 40, 0}, {40, 0, 80, 0}}},
      {{{0, 0, 40, 0}, {20, 0, 60, 0}}, false, {{0, 0, 60, 0}}},
      {{{0, 0, 40, 0}, {10, 0, 20, 0}}, false, {{0, 0, 40, 0}}},
      {{{40, 0, 80, 0}, {0, 0, 40, 0}, {80, 0, 80, 40}}, false, {{0, 0, 80, 0}, {80, 0, 80, 40}}},
      {{{0, 0, 0, 40}, {0, 40, 0, 96}}, false, {{0, 0, 0, 96}}},
  };
  for (const Case& c : cases) {
    FreeWireList();
    FreeJunctionList();
    Doc().gModifiedCount = 0;
    View().gBiasVoltagesShown = 1;
    for (const auto& w : c.wires) AddWire(w[0], w[1], w[2], w[3]);
    if (c.dotAt40) AddDot(40, 0);
    MergeWires();
    EXPECT_EQ(Ends(), c.after);
    EXPECT_EQ(Doc().gWireCount, static_cast<int>(c.after.size()));
    bool merged = c.after.size() < c.wires.size();
    // Every merging case here loses exactly one wire, so one modification is expected; a pass that
    // joins nothing must leave the document unmodified.
    EXPECT_EQ(Doc().gModifiedCount, merged ? 1 : 0);
    // Bias values of the circuit before the merge no longer belong to it.
    EXPECT_EQ(View().gBiasVoltagesShown, merged ? 0 : 1);
  }
}

// The label sits on the second wire and must survive on the joined one, whichever record is kept.
// The third wire continues at 80 in the same direction, but belongs to another circuit and so
// stays separate.
TEST_F(WireTest, MergeKeepsOwnersApartAndCarriesTheLabel) {
  NodeLabelRecord* out = AddLabel("OUT", 50, 0);
  AddWire(0, 0, 40, 0);
  WireRecord* b = AddWire(40, 0, 80, 0);
  b->label = out;
  SubcktRecord* block = NewSubckt();
  AddWire(80, 0, 120, 0)->owner = block;
  MergeWires();
  ASSERT_EQ(Doc().gWireCount, 2);
  EXPECT_EQ(Doc().gWireListHead->x2, 80);
  EXPECT_EQ(Doc().gWireListHead->label, out);
  EXPECT_EQ(Doc().gWireListHead->dx, 80);
  EXPECT_EQ(Doc().gWireListTail->owner, block);
  EXPECT_EQ(Doc().gWireListTail->x1, 80);
}

TEST_F(WireTest, ListOperationsKeepHeadTailAndCount) {
  WireRecord* a = AddWire(0, 0, 1, 1);  // no length
  WireRecord* b = AddWire(0, 0, 2, 0);
  WireRecord* c = AddWire(0, 8, 0, 9);  // no length
  EXPECT_EQ(b->owner, top_);
  EXPECT_EQ(b->colour, View().gDrawColours.wires);
  // Cleared first, so that the 1 expected below can only come from the deletion.
  top_->rebuildNodes = 0;
  DeleteNullWires();
  EXPECT_EQ(Doc().gWireCount, 1);
  EXPECT_EQ(Doc().gWireListHead, b);
  EXPECT_EQ(Doc().gWireListTail, b);
  EXPECT_EQ(top_->rebuildNodes, 1);
  EXPECT_EQ(DeleteWire(a), 0);  // no longer in the list
  (void)c;
  // The existing record keeps the part up to the split point, and a new one takes the rest, with
  // its delta worked out afresh: 2 - 1 = 1.
  EXPECT_EQ(SplitWireAt(b, 1, 0), 1);
  EXPECT_EQ(Ends(), (std::vector<std::vector<int>>{{0, 0, 1, 0}, {1, 0, 2, 0}}));
  EXPECT_EQ(Doc().gWireListTail->dx, 1);
  // With the allocation failing, the list must stay as it was, still counting two wires.
  qv::FailNextAllocations(1);
  EXPECT_EQ(NewWire(), nullptr);
  EXPECT_EQ(Doc().gWireCount, 2);
}

TEST_F(WireTest, SplitAtPinAndAtDotsOnlyInsideWires) {
  AddWire(0, 0, 40, 0);
  AddWire(0, 0, 0, 40);
  SplitWiresAtPin(20, 0);
  SplitWiresAtPin(0, 0);  // an end: nothing to split
  AddDot(0, 24);
  AddDot(40, 0);  // at an end
  SplitWiresAtJunctions();
  // Each split shortens the wire in place and appends the remainder at the tail, which is why the
  // second halves follow both first halves.
  EXPECT_EQ(Ends(), (std::vector<std::vector<int>>{{0, 0, 20, 0}, {0, 0, 0, 24}, {20, 0, 40, 0}, {0, 24, 0, 40}}));
}

TEST_F(WireTest, CursorBandAndSelection) {
  WireRecord* w = AddWire(40, 100, 120, 100);
  // The band reaches four units to either side, limits included: y 96 and 104 find the wire at
  // 100, while 95 and 105 miss it.
  for (int y = 90; y <= 110; ++y) {
    View().gCursorPoint = {80, y};
    EXPECT_EQ(FindWireAtCursor() == w, y >= 96 && y <= 104) << y;
  }
  View().gCursorPoint = {121, 100};
  EXPECT_EQ(FindWireAtCursor(), nullptr);
  EXPECT_EQ(SelectWire(nullptr), 0);
  SelectWire(w);
  EXPECT_EQ(Doc().gSelectedWire, w);
  EXPECT_EQ(w->colour, View().gDrawColours.highlight);
  UnselectWire();
  EXPECT_EQ(Doc().gSelectedWire, nullptr);
  EXPECT_EQ(w->colour, View().gDrawColours.wires);
  EXPECT_EQ(w->selected, 0);
}

TEST_F(WireTest, TwoPinPartReplacesTheWireBetweenItsPins) {
  AddWire(0, 0, 40, 0);
  WireRecord* keep = AddWire(0, 0, 40, 8);
  keep->orientation = kWireHorizontal;
  PartRecord* r = AddResistor("R1", 0, 0);
  EXPECT_EQ(RemoveWireAcrossPart(r), 0);  // pins at -16 and 16: no wire ends there
  AddWire(-16, 0, 16, 0);
  EXPECT_EQ(RemoveWireAcrossPart(r), 1);
  EXPECT_EQ(Doc().gWireCount, 2);
  // With a third pin the part no longer simply bridges the wire, so a wire like the one removed
  // across R1 stays and the count rises from 2 to 3.
  SymbolRecord* three = MakePinSymbol("Q", kSymbolPart, {{2, -16, 0, -8}, {4, 16, 0, 8}, {1, 0, -16, -8}});
  AddWire(-16, 0, 16, 0);
  EXPECT_EQ(RemoveWireAcrossPart(AddPart(three, "Q1")), 0);
  EXPECT_EQ(Doc().gWireCount, 3);
}

TEST_F(WireTest, SnapshotAndRestoreKeepLabelsAndOwners) {
  NodeLabelRecord* l = AddLabel("A", 0, 0);
  WireRecord* a = AddWire(0, 0, 40, 0);
  a->label = l;
  a->selected = 1;
  a->colour = 12;
  a->disabled = 1;
  AddWire(0, 0, 0, 40)->node = 7;
  int count = 0;
  // The snapshot keeps label, owner and node but drops the passing state: the colour returns to
  // the normal wire colour and the disabled flag to 0. Label and owner remain pointers to the live
  // records, so those must outlast the array.
  WireRecord* array = SnapshotWireList(&count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(array[0].label, l);
  EXPECT_EQ(array[0].owner, top_);
  EXPECT_EQ(array[0].colour, View().gDrawColours.wires);
  EXPECT_EQ(array[0].disabled, 0);
  FreeWireList();
  ASSERT_EQ(RestoreWireList(array, count), 1);
  EXPECT_EQ(Doc().gWireCount, 2);
  EXPECT_EQ(Doc().gWireListHead->label, l);
  EXPECT_EQ(Doc().gWireListTail->node, 7);
  // Restoring makes list records from the array without taking it over, so the caller still has to
  // free it.
  FreeWireArray(array);
  qv::FailNextAllocations(1);
  EXPECT_EQ(SnapshotWireList(&count), nullptr);
  EXPECT_EQ(count, -1);
  int chainCount = 0;
  // Five is passed but the list holds two wires; the count reports what was really copied.
  WireRecord* chain = CopyWireList(&chainCount, Doc().gWireListHead, 5);
  EXPECT_EQ(chainCount, 2);
  FreeWireChain(chain, &chainCount);
  EXPECT_EQ(chainCount, 0);
}

TEST_F(WireTest, ImageIsSixtyBytesWithIndexesForPointers) {
  NodeLabelRecord* l = AddLabel("IN", 0, 0);
  l->fileIndex = 3;
  SubcktRecord* block = NewSubckt();
  block->index = 2;
  WireRecord w = Wire(8, 16, 8, 96);
  w.colour = 9, w.selected = 1, w.disabled = 1, w.rubberBand = 5, w.node = 4;
  w.label = l;
  w.owner = block;
  qv::ByteWriter out;
  WriteWireImage(out, w);
  ASSERT_EQ(out.bytes().size(), kWireRecordSize);
  // Offsets 4 to 16 hold the end points, so the 80 at offset 24 is the y delta, 96 - 16. Label and
  // owner are stored as their index numbers, 3 and 2, since pointers mean nothing in a file.
  qv::ByteReader in(out.bytes());
  EXPECT_EQ(in.I32At(0), kWireVertical);
  EXPECT_EQ(in.I32At(24), 80);
  EXPECT_EQ(in.I32At(40), 5);
  EXPECT_EQ(in.I32At(44), 4);
  EXPECT_EQ(in.I32At(48), 3);
  EXPECT_EQ(in.I32At(52), 2);
  EXPECT_EQ(in.I32At(56), 0);
  WireRecord back{};
  int labelIndex = 0, ownerIndex = 0;
  // Reading hands the two indexes back separately and leaves the label pointer null; the caller
  // has to turn them into pointers, as is done by hand below.
  ASSERT_TRUE(ReadWireImage(in, &back, &labelIndex, &ownerIndex));
  EXPECT_EQ(labelIndex, 3);
  EXPECT_EQ(ownerIndex, 2);
  EXPECT_EQ(back.label, nullptr);
  back.label = l;
  back.owner = block;
  qv::ByteWriter again;
  WriteWireImage(again, back);
  EXPECT_EQ(ImageDifferences(out.bytes(), again.bytes()), "");
  w.label = nullptr;
  qv::ByteWriter unlabelled;
  WriteWireImage(unlabelled, w);
  // A missing label is written as -1, which keeps it distinct from index 0.
  EXPECT_EQ(qv::ByteReader(unlabelled.bytes()).I32At(48), -1);
  qv::ByteReader shortImage(out.bytes().data(), 40);
  EXPECT_FALSE(ReadWireImage(shortImage, &back, &labelIndex, &ownerIndex));
}

TEST_F(WireTest, DistancesAndPredicates) {
  EXPECT_EQ(EndPointDistance(0, 0, 3, 4, 10, 0), 5);
  EXPECT_EQ(PointToWireDistance(20, 7, 0, 0, 40, 0, 0), 7);
  EXPECT_EQ(PointToWireDistance(50, 0, 0, 0, 40, 0, 0), 10);
  EXPECT_EQ(PointToWireDistance(3, 20, 0, 0, 0, 40, 1), 3);
  // Taken as vertical, the wire passes 3 units from the point; measured to its ends, the distance
  // is the root of 3² + 20², about 20.2, given as 20.
  EXPECT_EQ(PointToWireDistance(3, 20, 0, 0, 0, 40, 7), 20);  // any other flag: end points
  // Segment against segment.
  EXPECT_EQ(SegmentDistance(0, 10, 20, 10, 0, 10, 0, 50, 0, 0), 10);
  // Each segment is four coordinates followed by its orientation, 1 for vertical. Here x = 5
  // crosses y = 10, giving 0; in the next line the vertical one starts at y = 20, 10 short of it.
  EXPECT_EQ(SegmentDistance(5, 0, 5, 30, 1, 0, 10, 40, 10, 0), 0);
  EXPECT_EQ(SegmentDistance(5, 20, 5, 30, 1, 0, 10, 40, 10, 0), 10);
  EXPECT_EQ(SegmentDistance(0, 40, 30, 40, 0, 10, 0, 10, 30, 1), 10);
  EXPECT_EQ(SegmentDistance(100, 0, 120, 0, 0, 0, 0, 0, 40, 1), 100);
  // The result tells where the point lies on the span: 1 at the first end, 3 at the second, 2
  // between them and 0 off the line.
  EXPECT_EQ(PointOnSpan(5, 0, 0, 5, 10), 1);
  EXPECT_EQ(PointOnSpan(10, 0, 0, 5, 10), 3);
  EXPECT_EQ(PointOnSpan(7, 0, 0, 5, 10), 2);
  EXPECT_EQ(PointOnSpan(7, 1, 0, 5, 10), 0);
  // Spans that share just one end point, here 10, already meet; a gap of one unit is enough to
  // part them.
  EXPECT_EQ(CollinearSpansMeet(0, 0, 10, 0, 10, 20), 1);
  EXPECT_EQ(CollinearSpansMeet(0, 0, 10, 0, 11, 20), 0);
  WireRecord w = Wire(0, 100, 80, 100);
  EXPECT_EQ(WireOverlapsSpan(&w, 70, 90, 200, 110), 1);
  EXPECT_EQ(WireOverlapsSpan(&w, 90, 90, 200, 110), 0);
}

TEST_F(WireTest, GroundTouchIgnoresOrientationButNotOwnerOrDisabled) {
  WireRecord* w = AddWire(0, 0, 80, 0);
  // The ground sits at the middle of the wire, so a touch does not need a wire end.
  PartRecord* g = AddGround(40, 0);
  g->orientCount = 1;
  g->orientOps[0] = 1;  // rotated: the first pin still counts at its unrotated place
  EXPECT_EQ(WireTouchesGround(w), 1);
  g->disabled = 1;
  EXPECT_EQ(WireTouchesGround(w), 0);
  // Enabled again so that the foreign owner alone explains the last 0.
  g->disabled = 0;
  g->owner = NewSubckt();
  EXPECT_EQ(WireTouchesGround(w), 0);
}

}  // namespace
