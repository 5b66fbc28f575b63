// Reference numbers within a page: the next number of a letter, the letter
// of a part, and Renumber Parts.
#include "schematic/model/reference_numbering.h"

#include <cstdio>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

class ReferenceNumberingTest : public SchematicFixture {};

TEST_F(ReferenceNumberingTest, NextNumberIsOneAboveTheHighestInUse) {
  SymbolRecord* res = MakeSymbol("RES", 2, "M(0,0)");
  SymbolRecord* cap = MakeSymbol("CAP", 2, "M(0,0)");
  AddPart(res, "R1");
  AddPart(res, "R7");
  AddPart(cap, "C2");
  AddPart(res, "RX");  // no digits: counts for nothing
  PartRecord newRes{};
  InitPart(&newRes);
  newRes.symbol = res;
  PartRecord newCap{};
  InitPart(&newCap);
  newCap.symbol = cap;
  int index = -1;
  EXPECT_EQ(NextReferenceNumber(&newRes, &index), 8);
  EXPECT_EQ(index, 15);  // R
  EXPECT_EQ(NextReferenceNumber(&newCap, &index), 3);
  FormatPartReference(&newCap, 3);
  EXPECT_STREQ(newCap.reference, "C3");
  // The page entry keeps the top-level counters.
  EXPECT_EQ(Doc().gPageTable[0].referenceCounters[15], 7);
}

TEST_F(ReferenceNumberingTest, SubcircuitsCountOnlyTheirOwnParts) {
  SymbolRecord* res = MakeSymbol("RES", 2, "M(0,0)");
  AddPart(res, "R9");
  SubcktRecord block{};
  Doc().gSubcktListHead->next = &block;
  Doc().gSubcktCount = 2;
  Doc().gCurrentCircuit = &block;
  AddPart(res, "R2");
  PartRecord fresh{};
  InitPart(&fresh);
  fresh.symbol = res;
  int index;
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 3);
  Doc().gCurrentCircuit = &topLevel_;
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 10);
  Doc().gSubcktListHead->next = nullptr;
}

TEST_F(ReferenceNumberingTest, LetterIndexes) {
  struct Case {
    const char* symbol;
    int kind;
    const char* prefix;
    const char* reference;
    int index;
  } cases[] = {
      {"GND", 1, "", "", -1},   {"LABELL", 6, "", "", -1}, {"PINOUT", 5, "", "", 23}, {"PIN", 5, "", "J4", 23},
      {"RES", 2, "", "", 15},   {"QNPN", 2, "", "", 14},   {"XAMP", 2, "U", "", 18},  {"RES", 2, "", "B3", 0},
      {"res", 2, "", "", -1},   {"RES", 2, "", "Y1", 25},
  };
  for (const Case& c : cases) {
    SymbolRecord* s = MakeSymbol(c.symbol, c.kind, "M(0,0)");
    std::snprintf(s->refPrefix, sizeof s->refPrefix, "%s", c.prefix);
    PartRecord p{};
    InitPart(&p);
    p.symbol = s;
    std::snprintf(p.reference, sizeof p.reference, "%s", c.reference);
    EXPECT_EQ(ReferenceLetterIndex(&p), c.index) << c.symbol << " " << c.reference;
  }
  PartRecord none{};
  InitPart(&none);
  EXPECT_EQ(ReferenceLetterIndex(&none), -1);
}

TEST_F(ReferenceNumberingTest, RenumberGivesOneTwoThreeInListOrder) {
  SymbolRecord* res = MakeSymbol("RES", 2, "M(0,0)");
  SymbolRecord* gnd = MakeSymbol("GND", 1, "M(0,0)");
  PartRecord* a = AddPart(res, "R4");
  PartRecord* big = AddPart(res, "R12345");
  PartRecord* b = AddPart(res, "R9");
  PartRecord* word = AddPart(res, "RLOAD");
  PartRecord* g = AddPart(gnd, "G7");
  SubcktRecord block{};
  Doc().gSubcktListHead->next = &block;
  Doc().gSubcktCount = 2;
  Doc().gCurrentCircuit = &block;
  PartRecord* inner = AddPart(res, "R3");
  Doc().gCurrentCircuit = &topLevel_;
  RenumberParts();
  EXPECT_STREQ(a->reference, "R1");
  EXPECT_STREQ(b->reference, "R2");
  EXPECT_STREQ(big->reference, "R12345");
  EXPECT_STREQ(word->reference, "RLOAD");
  EXPECT_STREQ(g->reference, "G7");
  EXPECT_STREQ(inner->reference, "R3");
  EXPECT_EQ(topLevel_.referenceCounters[15], 2);
  Doc().gSubcktListHead->next = nullptr;
}

TEST_F(ReferenceNumberingTest, CountersCanBeSetAndCleared) {
  SetReferenceCounter(3, 40);
  EXPECT_EQ(topLevel_.referenceCounters[3], 40);
  SetReferenceCounter(26, 1);
  SetReferenceCounter(-1, 1);
  ClearAllReferenceCounters();
  EXPECT_EQ(topLevel_.referenceCounters[3], 0);
  Doc().gCurrentCircuit = nullptr;
  EXPECT_EQ(RecountReferences(), 0);
}

// The number after the letter is read as the C library's atoi reads it,
// however long the digits run: only a result of 1 to 9999 counts.
TEST_F(ReferenceNumberingTest, RecountReadsLongNumbersAsAtoiDoes) {
  struct Case {
    const char* reference;
    int counted;  // the R counter after the recount
  } const cases[] = {
      {"R42", 42},
      {"R0042", 42},
      {"R9999", 9999},
      {"R10000", 0},
      {"R99999", 0},
      {"R12x", 12},
      {"R 7", 7},                        // not a digit first: atoi skips the blank
      {"R-3", 0},                        // nor here: a negative number counts for nothing
      {"R4294967297", 1},                // a long narrowed to an int
      {"R99999999999999999999999", 0},  // the long's largest value, narrowed
  };
  PartRecord* part = AddPart(MakeSymbol("RES", 2, "M(0,0)"), "R1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    ClearAllReferenceCounters();
    std::snprintf(part->reference, sizeof part->reference, "%s", c.reference);
    EXPECT_EQ(RecountReferences(), 1);
    EXPECT_EQ(topLevel_.referenceCounters[15], c.counted);
  }
}

}  // namespace
