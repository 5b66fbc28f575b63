// Part records: images, the page's list, copies, snapshots, hit tests and
// part description texts.
#include "schematic/model/part_records.h"

#include <cstring>

#include "common/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// Exercises the part-record functions on records built on the stack with InitPart and on records
// that AddPart puts in the document's list. The image tests write a record to bytes, read it back
// and write it again, because an image holds only whether a pointer is set, not what it points to.
// The list tests follow the head, tail and count in Doc() through deletion, snapshot and restore.
// Two tests make the next allocation fail to see what is left behind. The remaining tests look
// parts up or change them through the current circuit, the cursor point and the description text.
class PartRecordsTest : public SchematicFixture {};

TEST_F(PartRecordsTest, PartImageHoldsEveryFieldAtItsOffset) {
  PartRecord p{};
  InitPart(&p);
  SymbolRecord* s = MakeSymbol("RES", 2, "M(0,0)");
  p.symbol = s;
  std::strcpy(p.reference, "R12");
  std::strcpy(p.value, "4k7");
  p.paramLines[2] = DuplicateString("tc=1");
  p.showFlags[2] = 1;
  std::strcpy(p.deviceLetter, "R");
  p.box = {-20, -10, 20, 10};
  p.x = 160;
  p.y = -80;
  p.orientCount = 2;
  p.orientOps[0] = 1;
  p.orientOps[1] = 5;
  p.colour = 12;
  p.selected = 1;
  p.disabled = 1;
  p.scale = 1.5f;
  AllocPartAttributes(&p, 3);
  p.secondTemplate = DuplicateString("layout");
  p.owner = &topLevel_;
  qv::ByteWriter w;
  WritePartImage(w, p);
  ASSERT_EQ(w.bytes().size(), kPartRecordSize);
  qv::ByteReader r(w.bytes());
  EXPECT_EQ(r.I32At(0), 1);
  EXPECT_EQ(r.FixedTextAt(36, 32), "R12");
  EXPECT_EQ(r.FixedTextAt(68, 64), "4k7");
  EXPECT_EQ(r.I32At(132 + 8), 1);
  EXPECT_EQ(r.I32At(132), 0);
  EXPECT_EQ(r.I32At(148), 1);
  EXPECT_EQ(r.I32At(156), 1);
  EXPECT_EQ(r.FixedTextAt(164, 4), "R");
  EXPECT_EQ(r.I32At(168), -20);
  EXPECT_EQ(r.I32At(180), 10);
  EXPECT_EQ(r.I32At(184), 160);
  EXPECT_EQ(r.I32At(188), -80);
  EXPECT_EQ(r.I32At(192), 2);
  // The operations follow the count at 192: operation 0 is at 196 and operation 1 at 200.
  EXPECT_EQ(r.I32At(200), 5);
  EXPECT_EQ(r.I32At(232), 12);
  EXPECT_EQ(r.I32At(240), 1);
  // Three attributes were asked for above, but AllocPartAttributes raises smaller requests to 21.
  EXPECT_EQ(r.I32At(252), 21);
  EXPECT_EQ(r.I32At(256), 1);
  EXPECT_EQ(r.I32At(260), 0);
  EXPECT_EQ(r.I32At(264), 1);
  EXPECT_EQ(r.I32At(272), 1);
  r.Seek(244);
  EXPECT_EQ(r.F32(), 1.5f);
  // ReadPartImage reads on from the current position, which the float read at 244 has moved, so
  // the reader goes back to the start.
  r.Seek(0);

  PartRecord back{};
  PartImageSlots slots;
  ASSERT_TRUE(ReadPartImage(r, &back, &slots));
  EXPECT_TRUE(slots.symbol && slots.paramLines[2] && !slots.paramLines[0] && slots.attributes &&
              slots.secondTemplate && slots.owner && !slots.netlistTemplate);
  EXPECT_STREQ(back.reference, "R12");
  EXPECT_EQ(back.orientOps[1], 5);
  EXPECT_EQ(back.attributeCount, 21);
  // The image gave back only flags for the pointers, so the originals are lent to the copy;
  // without them the second image would hold 0 in those slots. They still belong to p, which is
  // why only p is cleared at the end.
  back.symbol = p.symbol;
  back.paramLines[2] = p.paramLines[2];
  back.attributes = p.attributes;
  back.secondTemplate = p.secondTemplate;
  back.owner = p.owner;
  qv::ByteWriter again;
  WritePartImage(again, back);
  EXPECT_EQ(ImageDifferences(w.bytes(), again.bytes()), "");
  ClearPart(&p);
}

TEST_F(PartRecordsTest, AttributeImage) {
  PartAttribute a{17, -2.5e-3, DuplicateString("PULSE")};
  qv::ByteWriter w;
  WritePartAttributeImage(w, a);
  ASSERT_EQ(w.bytes().size(), kPartAttributeSize);
  qv::ByteReader r(w.bytes());
  EXPECT_EQ(r.I32At(0), 17);
  // The double starts at 8, not at 4 right after the integer, and the text flag follows at 16. The
  // value is stored bit for bit, so an exact comparison holds.
  EXPECT_EQ(r.F64At(8), -2.5e-3);
  EXPECT_EQ(r.I32At(16), 1);
  PartAttribute back{};
  bool hasText = false;
  ASSERT_TRUE(ReadPartAttributeImage(r, &back, &hasText));
  EXPECT_TRUE(hasText);
  EXPECT_EQ(back.value, -2.5e-3);
  // Borrowed, not copied: the text is freed once, through a.
  back.text = a.text;
  qv::ByteWriter again;
  WritePartAttributeImage(again, back);
  EXPECT_EQ(ImageDifferences(w.bytes(), again.bytes()), "");
  free(a.text);
}

TEST_F(PartRecordsTest, ListKeepsHeadTailAndCount) {
  SymbolRecord* s = MakeSymbol("RES", 2, "M(0,0)");
  PartRecord* a = AddPart(s, "R1");
  PartRecord* b = AddPart(s, "R2");
  PartRecord* c = AddPart(s, "R3");
  EXPECT_EQ(Doc().gPartCount, 3);
  // The deletions take the tail, then the head, then the only part left, so each way of relinking
  // the list is met once.
  EXPECT_EQ(DeletePart(c), 1);
  EXPECT_EQ(Doc().gPartListTail, b);
  EXPECT_EQ(b->next, nullptr);
  EXPECT_EQ(DeletePart(a), 1);
  EXPECT_EQ(Doc().gPartListHead, b);
  EXPECT_EQ(DeletePart(a), 0);  // no longer listed (the pointer is only compared)
  EXPECT_EQ(DeletePart(b), 1);
  EXPECT_EQ(Doc().gPartListHead, nullptr);
  EXPECT_EQ(Doc().gPartListTail, nullptr);
  EXPECT_EQ(Doc().gPartCount, 0);
  EXPECT_EQ(DeletePart(nullptr), 0);
}

TEST_F(PartRecordsTest, CopyKeepsTheTargetsPlaceAndSharesNoText) {
  SymbolRecord* s = MakeSymbol("RES", 2, "M(0,0)");
  s->pinCount = 2;
  s->pins = static_cast<PinRecord*>(calloc(2, sizeof(PinRecord)));
  PartRecord* source = AddPart(s, "R1");
  source->selected = 1;
  source->disabled = 1;
  source->colour = 12;
  source->paramLines[0] = DuplicateString("p1");
  AllocPartAttributes(source, 5);
  source->attributes[3].text = DuplicateString("x");
  SubcktRecord other{};
  PartRecord target{};
  InitPart(&target);
  target.colour = 4;
  target.owner = &other;
  ASSERT_EQ(CopyPart(&target, source), 1);
  // Selection and disabling do not travel with a copy, though both are set in the source. Colour
  // and owner stay those of the target: 4 and the other circuit, not 12 and the top level.
  EXPECT_EQ(target.selected, 0);
  EXPECT_EQ(target.disabled, 0);
  EXPECT_EQ(target.colour, 4);
  EXPECT_EQ(target.owner, &other);
  EXPECT_NE(target.paramLines[0], source->paramLines[0]);
  EXPECT_STREQ(target.paramLines[0], "p1");
  EXPECT_EQ(target.attributeCount, 21);
  EXPECT_NE(target.attributes[3].text, source->attributes[3].text);
  // Two null pointers would fail this check, so at least one of the parts has to hold a pin array.
  EXPECT_NE(target.pinNodes, source->pinNodes);
  ClearPart(&target);
}

TEST_F(PartRecordsTest, SnapshotAndRestore) {
  SymbolRecord* s = MakeSymbol("RES", 2, "M(0,0)");
  PartRecord* a = AddPart(s, "R1");
  a->colour = 12;
  a->selected = 1;
  AddPart(s, "R2");
  int count = 0;
  PartRecord* snapshot = SnapshotPartList(&count);
  ASSERT_EQ(count, 2);
  // The snapshot drops the selection, although R1 was selected when it was taken.
  EXPECT_EQ(snapshot[0].selected, 0);
  EXPECT_EQ(snapshot[0].owner, &topLevel_);
  // The snapshot has to outlive the list it was taken from: the restore below works from the array
  // alone.
  FreePartList();
  ASSERT_EQ(RestorePartList(snapshot, count), 1);
  EXPECT_EQ(Doc().gPartCount, 2);
  EXPECT_STREQ(Doc().gPartListTail->reference, "R2");
  EXPECT_EQ(Doc().gPartListHead->owner, &topLevel_);
  // The restored list does not take over the array, so the array is still freed here with its own
  // count.
  FreePartArray(snapshot, count);

  qv::FailNextAllocations(1);
  EXPECT_EQ(SnapshotPartList(&count), nullptr);
  // The count is overwritten with -1, so the 2 of the first snapshot cannot be mistaken for a
  // result.
  EXPECT_EQ(count, -1);
}

TEST_F(PartRecordsTest, HitTestShrinksTheBoxByTwo) {
  // Placed at 100,100 the box covers 80 to 120 by 90 to 110. Shrunk by two on each side it is 82
  // to 118 by 92 to 108, edges included: 82,92 and 118,108 hit, while x = 81 and y = 109 miss.
  SymbolRecord* s = MakeSymbol("RES", 2, "M(0,0)", {-20, -10, 20, 10});
  AddPart(s, "R1", 100, 100);
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{82, 92, true}, {118, 108, true}, {100, 100, true}, {81, 100, false}, {100, 109, false}};
  for (const Case& c : cases) {
    View().gCursorPoint = {c.x, c.y};
    EXPECT_EQ(FindPartAtCursor() != nullptr, c.hit) << c.x << "," << c.y;
  }
}

TEST_F(PartRecordsTest, AttributesNeverFewerThanTwentyOne) {
  PartRecord p{};
  InitPart(&p);
  ASSERT_EQ(AllocPartAttributes(&p, 5), 1);
  EXPECT_EQ(p.attributeCount, 21);
  FreePartAttributes(&p);
  ASSERT_EQ(AllocPartAttributes(&p, 30), 1);
  EXPECT_EQ(p.attributeCount, 30);
  FreePartAttributes(&p);
  // After a failed allocation the count must be 0 along with the null pointer, or a later loop
  // over the attributes would read through null.
  qv::FailNextAllocations(1);
  EXPECT_EQ(AllocPartAttributes(&p, 5), 0);
  EXPECT_EQ(p.attributeCount, 0);
  EXPECT_EQ(p.attributes, nullptr);
}

TEST_F(PartRecordsTest, DescriptionTexts) {
  PartRecord p{};
  InitPart(&p);
  char name[32];
  ASSERT_EQ(ParsePartDescription("RES;X,r5,1k,(a,b),,p3", &p, name), 1);
  EXPECT_STREQ(name, "RES");
  EXPECT_STREQ(p.reference, "R5");
  EXPECT_STREQ(p.value, "1k");
  EXPECT_STREQ(p.paramLines[0], "(a,b)");
  EXPECT_EQ(p.paramLines[1], nullptr);
  EXPECT_STREQ(p.paramLines[2], "p3");
  EXPECT_EQ(p.paramLines[3], nullptr);

  // The same record is parsed again: a closing bracket ends the name too, and the fields missing
  // from this text clear the 1k and the parameter lines of the first parse.
  ASSERT_EQ(ParsePartDescription("cap]x,c1", &p, name), 1);
  EXPECT_STREQ(name, "CAP");
  EXPECT_EQ(p.paramLines[0], nullptr);
  EXPECT_STREQ(p.value, "");

  // After name, reference and value there is room for four parameter lines, d to g, so h is one
  // too many. The call fails, but the lines read before it stay in the record.
  EXPECT_EQ(ParsePartDescription("a,b,c,d,e,f,g,h", &p, name), 0);
  EXPECT_EQ(messages_->LastText(), "Invalid parameters in part description");
  EXPECT_STREQ(p.paramLines[3], "g");
  ClearPart(&p);

  char longName[64];
  std::memset(longName, 'N', 40);
  longName[40] = '\0';
  // The cut leaves 31 characters, which with the NUL fill a 32-byte name buffer like the one
  // above.
  EXPECT_EQ(CutPartName(longName), 31);
}

TEST_F(PartRecordsTest, FindByReferenceAndPrefix) {
  SymbolRecord* s = MakeSymbol("RES", 2, "M(0,0)");
  PartRecord* r = AddPart(s, "R1");
  SubcktRecord block{};
  Doc().gSubcktListHead->next = &block;
  // AddPart gives a part to the current circuit, so the second R1 belongs to the block and the
  // reference alone no longer tells the two apart.
  Doc().gCurrentCircuit = &block;
  PartRecord* inner = AddPart(s, "R1");
  EXPECT_EQ(FindPartByReference("R1", &topLevel_), r);
  EXPECT_EQ(FindPartByReference("R1", &block), inner);
  EXPECT_EQ(FindPartByReference("r1", &topLevel_), nullptr);
  // Without a circuit the search is not limited to an owner and gives the R1 added first.
  EXPECT_EQ(FindPartByReference("R1", nullptr), r);
  EXPECT_EQ(PartPrefixMatches(r, "R"), 1);
  std::strcpy(r->deviceLetter, "");
  // With no device letter the prefix still matches; both the reference R1 and the symbol name RES
  // begin with R.
  EXPECT_EQ(PartPrefixMatches(r, "R"), 1);
  std::strcpy(r->deviceLetter, "x");
  // The device letter decides here, whatever the reference R1 begins with, and its case is
  // ignored.
  EXPECT_EQ(PartPrefixMatches(r, "X"), 1);
  // The block lives on the stack, so the document's circuit list must let go of it before the test
  // returns.
  Doc().gSubcktListHead->next = nullptr;
}

TEST_F(PartRecordsTest, PowerRailsFollowAChangedRailOnItsCircuit) {
  SymbolRecord* rail = MakeSymbol("V+", 4, "M(0,0)");
  PartRecord* changed = AddPart(rail, "VCC");
  std::strcpy(changed->value, "12");
  PartRecord* same = AddPart(rail, "vcc");
  std::strcpy(same->value, "5");
  PartRecord* empty = AddPart(rail, "VCC");
  PartRecord* other = AddPart(rail, "VEE");
  std::strcpy(other->value, "-5");
  // Rail names are compared without regard to case, so vcc takes the 12 in place of its 5. A rail
  // with an empty value is left empty, and VEE is another rail.
  UpdateMatchingPowerRails(changed);
  EXPECT_STREQ(same->value, "12");
  EXPECT_STREQ(empty->value, "");
  EXPECT_STREQ(other->value, "-5");
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(Doc().gCurrentPage, 0);
  EXPECT_EQ(Doc().gPartCount, 4);
}

}  // namespace
