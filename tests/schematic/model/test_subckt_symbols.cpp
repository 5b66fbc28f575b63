// The rules of subcircuit symbols below their dialogs: a symbol that parts
// show is never deleted, and the default box symbols of the delivered
// library fit every pin count up to 36.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_pins.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/symbol_value.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/subckt_symbol_dialogs.h"
#include "tests/schematic/shell/subckt_fixture.h"

namespace {

class SubcktSymbolRulesTest : public SubcktFixture {
 protected:
  // The open block AMP with two pins and its generated symbol XAMP.
  SubcktRecord* BlockWithSymbol() {
    SubcktRecord* block = NewBlock("amp");
    Pin("PINL", "P1", "IN", 0, 400);
    Pin("PINR", "P2", "OUT", 400, 400);
    Place("R", "R1", "1k", 160, 400);
    dialogs_.Expect("SUBCIRCUIT AMP SYMBOL", OkResult);
    SubcktSymbolCommand(nullptr, false, kCmdSubcktSymbolNew);
    return block;
  }
};

TEST_F(SubcktSymbolRulesTest, ASymbolThatPartsShowIsNotDeleted) {
  SubcktRecord* block = BlockWithSymbol();
  SymbolRecord* symbol = block->symbol;
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  PartRecord* instance = Place(symbol, "X1", "AMP", 0, 1200);
  Doc().gCurrentCircuit = block;
  TakeMessages();
  EXPECT_EQ(DeleteSubcktSymbol(), 0);
  EXPECT_EQ(block->symbol, symbol);
  EXPECT_EQ(instance->symbol, symbol);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Subcircuit symbol XAMP is in use.\nDelete the parts that show it "
                                                     "before deleting the symbol."});

  // Once no part shows it, it goes without a question.
  instance->symbol = nullptr;
  EXPECT_EQ(DeleteSubcktSymbol(), 1);
  EXPECT_EQ(block->symbol, nullptr);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(DeleteSubcktSymbol(), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Subcircuit symbol not defined"});
}

TEST_F(SubcktSymbolRulesTest, DefaultBoxSymbolsFitThePinCount) {
  struct Case {
    int pins;
    const char* name;
  };
  const Case cases[] = {{1, "X1pinX2"}, {12, "X12pinX2"}, {16, "X16pinX2"}, {17, "X17pin"},
                        {20, "X20pin"}, {36, "X36pin"},   {37, ""},         {0, ""}};
  for (const Case& c : cases) {
    char name[32];
    EXPECT_STREQ(DefaultBoxSymbolName(c.pins, name, sizeof name), c.name) << c.pins;
  }

  // Every box is in the delivered library; pin names are cut to 7
  // characters.
  SubcktRecord* block = NewBlock("wide");
  const char* names[] = {"VREFERENCE1", "VREF_OUT", "VREF"};
  for (int i = 0; i < 3; ++i) Pin("PINL", ("P" + std::to_string(i + 1)).c_str(), names[i], 0, 400 + 80 * i);
  CollectSubcktPins();
  SymbolValue symbol;
  ASSERT_EQ(DefaultSubcktSymbol(symbol.get()), 1);
  EXPECT_STREQ(symbol->name, "X3pinX2");
  ASSERT_EQ(symbol->pinCount, 3);
  EXPECT_STREQ(symbol->pins[0].name, "VREFERE");
  EXPECT_STREQ(symbol->pins[1].name, "VREF_OU");
  EXPECT_STREQ(symbol->pins[2].name, "VREF");
  for (int pins = 4; pins <= 36; ++pins) {
    for (int i = block->pinCount; i < pins; ++i)
      Pin("PINL", ("P" + std::to_string(i + 1)).c_str(), "N", 0, 400 + 80 * i);
    CollectSubcktPins();
    SymbolValue box;
    ASSERT_EQ(DefaultSubcktSymbol(box.get()), 1) << pins;
    EXPECT_EQ(box->pinCount, pins);
  }
  Pin("PINL", "P37", "N", 0, 400 + 80 * 37);
  CollectSubcktPins();
  SymbolValue none;
  EXPECT_EQ(DefaultSubcktSymbol(none.get()), 0);
  EXPECT_EQ(TakeMessages().back(), "Default symbol not available for this subcircuit");
}

}  // namespace
