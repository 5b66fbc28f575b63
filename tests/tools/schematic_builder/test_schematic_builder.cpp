// The shared schematic builder: what each call leaves in the document, and
// a page of thousands of parts.
#include "tools/schematic_builder/schematic_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/message_box.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/model/symbol_records.h"

namespace {

// Drives the builder against a fresh document and checks the lists and counts it leaves there.
// Each test starts from a new top-level circuit and one hand-made two-pin symbol, so no symbol
// library is needed. The builder's calls return the builder itself, and its accessors give the
// object made last, while Doc() shows the current page as a whole.
class SchematicBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NewTopLevelCircuit(), 1);
    // A two-pin part: pins at x -16 and x + 16 on y.
    resistor_ = SymbolNew();
    std::snprintf(resistor_->name, sizeof resistor_->name, "%s", "R");
    resistor_->kind = kSymbolPart;
    std::snprintf(resistor_->value, sizeof resistor_->value, "%s", "1K");
    resistor_->region = {-16, -8, 16, 8};
    resistor_->pinCount = 2;
    resistor_->pins = static_cast<PinRecord*>(std::calloc(2, sizeof(PinRecord)));
    resistor_->pins[0] = PinRecord{2, -16, 0, -8, -1, 0, {}, {0, 0}};
    resistor_->pins[1] = PinRecord{4, 16, 0, 8, -1, 0, {}, {0, 0}};
  }
  // Runs before the members are destroyed, so Doc() is still the document the test filled. The
  // current page's state is saved before the loop frees the pages, and the symbol goes last, after
  // the parts placed from it.
  void TearDown() override {
    UndoClear();
    SavePageState(Doc().gCurrentPage);
    for (int i = 0; i < Doc().gPageCount; ++i) FreePage(i);
    ClearCurrentPageLists();
    SymbolFree(resistor_);
  }

  // Declared first, so it is made before the builder and destroyed after it.
  ScopedSchematicState state_;
  qv::ScopedScriptedMessages messages_;
  SchematicBuilder build_;
  SymbolRecord* resistor_ = nullptr;
};

TEST_F(SchematicBuilderTest, EachCallAddsOneObjectOfTheCurrentCircuit) {
  SubcktRecord* top = Doc().gCurrentCircuit;
  PartRecord* r1 = build_.Part(resistor_, "R1", nullptr, {100, 50}).part();
  PartRecord* r2 = build_.Part(resistor_, "R2", "2K", {200, 50}).part();
  ASSERT_NE(r1, nullptr);
  EXPECT_STREQ(r1->value, "1K");  // the symbol's value when none is given
  EXPECT_STREQ(r2->value, "2K");
  EXPECT_EQ(r2->owner, top);
  // A pin's place is the part's origin plus the pin's offset: 100 + 16 = 116 here, 200 - 16 = 184
  // for R2's pin 1.
  EXPECT_EQ(SchematicBuilder::Pin(r1, 2).x, 116);
  EXPECT_EQ(SchematicBuilder::Pin(r2, 1).x, 184);

  // Calls chain; steps of no length are no wires; ends come sorted.
  build_.Wire({SchematicBuilder::Pin(r1, 2), {150, 50}, {150, 50}, SchematicBuilder::Pin(r2, 1)})
      .Junction({150, 50})
      .Label("MID", {150, 50}, 24)
      .Text(".TRAN 1U 1M", {100, 200})
      .TextBox("* a\n* b", {100, 240}, kTextNetlistAlways);
  // Four points give three steps, 116 to 150, 150 to 150 and 150 to 184; the middle one is
  // dropped.
  EXPECT_EQ(Doc().gWireCount, 2);
  EXPECT_EQ(Doc().gWireListHead->x1, 116);
  EXPECT_EQ(Doc().gWireListHead->x2, 150);
  EXPECT_EQ(build_.Wire({50, 300}, {50, 100}).wire()->y1, 100);
  EXPECT_EQ(build_.wire()->orientation, kWireVertical);
  EXPECT_EQ(build_.junction()->owner, top);
  EXPECT_EQ(build_.label()->width, 24);
  EXPECT_STREQ(build_.label()->name, "MID");
  EXPECT_EQ(build_.text()->boxFlag, 1);
  EXPECT_EQ(build_.text()->netlistUse, kTextNetlistAlways);
  EXPECT_EQ(Doc().gTextCount, 2);

  // Horizontal first, then vertical.
  build_.Connect({0, 0}, {40, 80});
  EXPECT_EQ(build_.wire()->orientation, kWireVertical);
  EXPECT_EQ(build_.wire()->x1, 40);
  // Two wires from the chain, one vertical and the two legs of Connect, (0,0) to (40,0) to
  // (40,80).
  EXPECT_EQ(Doc().gWireCount, 5);

  // A failed lookup resets part() to null instead of leaving R2 there, and adds nothing.
  EXPECT_EQ(build_.Part("NO SUCH SYMBOL", "X1", nullptr, {0, 0}).part(), nullptr);
  EXPECT_EQ(Doc().gPartCount, 2);

  ASSERT_EQ(build_.Page("Second").page_made(), 1);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_STREQ(Doc().gTitleBlock.title, "Second");
  // The count is the current page's, so R1 and R2 no longer show.
  EXPECT_EQ(Doc().gPartCount, 0);
}

// Generated schematics are big: every object is appended at its list's end
// in constant time, in the order made.
TEST_F(SchematicBuilderTest, ThousandsOfPartsInTheOrderMade) {
  constexpr int kParts = 20000;
  for (int i = 0; i < kParts; ++i) {
    const int x = 64 * (i % 100);
    const int y = 32 * (i / 100);
    // Each wire runs from this part's right pin to the next part's left pin: x + 48 is (x + 64) -
    // 16.
    build_.Part(resistor_, ("R" + std::to_string(i + 1)).c_str(), nullptr, {x, y}).Wire({x + 16, y}, {x + 48, y});
  }
  EXPECT_EQ(Doc().gPartCount, kParts);
  EXPECT_EQ(Doc().gWireCount, kParts);
  EXPECT_STREQ(Doc().gPartListHead->reference, "R1");
  EXPECT_STREQ(Doc().gPartListTail->reference, ("R" + std::to_string(kParts)).c_str());
  // The last part has i = 19999, column 99.
  EXPECT_EQ(Doc().gWireListTail->x2, 64 * 99 + 48);
}

}  // namespace
