// The pin editor's table: a symbol's pins in and out of it, the list lines
// written like library pin lines, and pin starts snapped to the grid.
#include "schematic/model/symbol_pin_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// The table under test belongs to the session, not to a symbol, so loading, storing and snapping
// all work on the same copy.
class SymbolPinTableTest : public SchematicFixture {
 protected:
  // Swaps the pins from MakeSymbol for a zeroed MemAlloc array and sets pinCount to match. Zeroed
  // pins have side 0 and an empty name until a test fills them in.
  SymbolRecord* WithPins(int count) {
    SymbolRecord* s = MakeSymbol("ABC", kSymbolPart, "R(-16,-16,16,16)");
    MemFree(s->pins);
    s->pins = static_cast<PinRecord*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(PinRecord)));
    std::memset(s->pins, 0, static_cast<std::size_t>(count) * sizeof(PinRecord));
    s->pinCount = count;
    return s;
  }
  SymbolPinTable& Table() { return Session().gSymbolPinTable; }
};

struct LineCase {
  const char* title;
  int type, direction, number;
  const char* name;
  const char* line;
};

TEST_F(SymbolPinTableTest, ListLinesReadLikeLibraryPinLines) {
  // The first number in the brackets joins type and direction: direction 1 gives 2 for type 0 and
  // 6 for type 1, while type 2 gives 0 even with direction 3. A missing pin number is written as
  // -1 only when a name follows, to hold its place.
  const LineCase cases[] = {
      {"named, no number", 0, 1, -1, "IN", "#1: P[2,0,16,16,-1,IN]"},
      {"named and numbered", 0, 1, 3, "IN", "#1: P[2,0,16,16,3,IN]"},
      {"neither", 0, 1, -1, "", "#1: P[2,0,16,16]"},
      {"numbered only", 0, 1, 4, "", "#1: P[2,0,16,16,4]"},
      {"inverted left", 1, 1, -1, "", "#1: P[6,0,16,16]"},
      {"hidden", 2, 3, -1, "", "#1: P[0,0,16,16]"},
  };
  for (const LineCase& c : cases) {
    SymbolPinEditEntry e;
    e.type = c.type;
    e.direction = c.direction;
    e.y = 16;
    e.end = 16;
    e.number = c.number;
    std::snprintf(e.name, sizeof e.name, "%s", c.name);
    EXPECT_EQ(FormatPinEditLine(0, e), c.line) << c.title;
  }
}

TEST_F(SymbolPinTableTest, PinsGoThroughTheTableAndNamesAreCutToSeven) {
  SymbolRecord* s = WithPins(3);
  s->pins[0] = {2, -16, 0, 0, -1, 0, "IN", {}};
  s->pins[1] = {8, 32, 0, 16, 2, 0, "OUT", {}};
  s->pins[2] = {0, 0, 0, 0, -1, 0, "", {}};
  ASSERT_EQ(LoadSymbolPinTable(s), 1);
  EXPECT_EQ(Table().count, 3);
  // Side 8 splits into type 1 and direction 3, and storing must join them to 8 again.
  EXPECT_EQ(Table().entries[1].type, 1);
  EXPECT_EQ(Table().entries[1].direction, 3);
  EXPECT_EQ(Table().entries[2].type, 2);
  // A pin added in the editor with a long name.
  Table().entries[3] = SymbolPinEditEntry{};
  std::snprintf(Table().entries[3].name, sizeof Table().entries[3].name, "ABCDEFGHIJ");
  Table().entries[3].direction = 1;
  Table().count = 4;
  ASSERT_EQ(StoreSymbolPinTable(s), 1);
  ASSERT_EQ(s->pinCount, 4);
  // The table entry is cut along with the pin, so the editor's list and the symbol agree on the
  // name.
  EXPECT_STREQ(s->pins[3].name, "ABCDEFG");
  EXPECT_STREQ(Table().entries[3].name, "ABCDEFG");
  EXPECT_EQ(s->pins[3].side, 2);
  EXPECT_EQ(s->pins[1].side, 8);
  EXPECT_EQ(s->pins[1].number, 2);
  EXPECT_EQ(s->pins[2].side, 0);
}

TEST_F(SymbolPinTableTest, MoreThanTheEditorTakesLeavesTheTableAlone) {
  // A marker value: the refusal must come before the load touches the count.
  Table().count = 5;
  SymbolRecord* s = WithPins(129);
  EXPECT_EQ(LoadSymbolPinTable(s), 0);
  EXPECT_EQ(Table().count, 5);
  EXPECT_EQ(messages_->LastText(), "Number of pins: 129 exceeds symbol editor limit");
  // The limit is inclusive: 128 pins pass, 129 do not.
  EXPECT_EQ(CheckSymbolEditorPinLimit(128), 1);
}

TEST_F(SymbolPinTableTest, PinStartsSnapToTheGridWithAWarning) {
  struct Case {
    int given, snapped;
    bool warned;
  };
  // The selection counts from zero, so the warning speaks of pin #2.
  Table().selected = 1;
  // 12 lies halfway between grid points 8 and 16 and goes up; 16 is already on the grid, so it
  // stays and no message appears.
  for (const Case& c : {Case{12, 16, true}, Case{-13, -8, true}, Case{16, 16, false}, Case{-12, -8, true}}) {
    messages_->Clear();
    EXPECT_EQ(SnapPinStart(c.given), c.snapped) << c.given;
    EXPECT_EQ(messages_->Shown().size(), c.warned ? 1u : 0u) << c.given;
    if (c.warned) {
      EXPECT_EQ(messages_->LastText(), "Pin #2 starting point has been adjusted to nearest grid coordinate");
    }
  }
}

}  // namespace
