// Subcircuit symbols: generated from the block's pins through the symbol
// form (outputs on the right), kept through a remake while the pins match
// and derived anew when they do not, replacing the parts that show the old
// symbol; and the symbol editor on a hierarchy schematic's chosen symbol.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/menu_state.h"
#include "schematic/shell/subckt_symbol_dialogs.h"
#include "tests/schematic/shell/subckt_fixture.h"

namespace {

using qv::BoxAnswer;

struct PinPlace {
  std::string name;
  int side;
  int position;
};

std::vector<PinPlace> PinPlaces(const SubcktRecord* block) {
  std::vector<PinPlace> out;
  const SymbolGenSettings* s = block->symbolSettings;
  for (int i = 0; s && s->pinDefs && i < s->pinCount; ++i)
    out.push_back({s->pinDefs[i].name, s->pinDefs[i].side, s->pinDefs[i].position});
  return out;
}

bool operator==(const PinPlace& a, const PinPlace& b) {
  return a.name == b.name && a.side == b.side && a.position == b.position;
}
void PrintTo(const PinPlace& p, std::ostream* os) { *os << p.name << "@" << p.side << ":" << p.position; }

class SubcktSymbolTest : public SubcktFixture {
 protected:
  // A block with an input P1 (PINL) and the outputs P2 (PINR) and P3
  // (PINOUT is drawn as PINR here), left open.
  SubcktRecord* ThreePinBlock() {
    SubcktRecord* block = NewBlock("amp");
    p1_ = Pin("PINL", "P1", "IN", 0, 400);
    Pin("PINR", "P2", "OUT", 400, 400);
    Pin("PINR", "P3", "AUX", 400, 480);
    Place("R", "R1", "1k", 160, 400);
    return block;
  }
  // Subcircuit > Symbol > New/Change on the open block, the form played by
  // step.
  void MakeSymbol(SetupStep step) {
    dialogs_.Expect("SUBCIRCUIT AMP SYMBOL", std::move(step));
    SubcktSymbolCommand(nullptr, false, kCmdSubcktSymbolNew);
  }
  PartRecord* p1_ = nullptr;
};

TEST_F(SubcktSymbolTest, GeneratedSymbolPutsOutputsOnTheRightAndKeepsACustomSetupWhileThePinsMatch) {
  SubcktRecord* block = ThreePinBlock();
  MakeSymbol([](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), "XAMP");
    EXPECT_EQ(f.Text(105), "3");
    return OkResult(f);
  });
  ASSERT_NE(block->symbol, nullptr);
  EXPECT_STREQ(block->symbol->name, "XAMP");
  EXPECT_EQ(block->symbol->pinCount, 3);
  EXPECT_EQ(PinPlaces(block), (std::vector<PinPlace>{{"IN", 0, 0}, {"OUT", 1, 0}, {"AUX", 1, 1}}));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Symbol: XAMP\nadded to symbols in use list."});

  // The pin set-up moves AUX to the bottom; made again with the same pins,
  // the set-up stays.
  MakeSymbol([this](FakeSetupForm& f) {
    dialogs_.Expect("Subcircuit Symbol Pins Setup", [](FakeSetupForm& pins) {
      EXPECT_EQ(pins.Items(101), (std::vector<std::string>{"01: IN", "02: OUT", "03: AUX"}));
      pins.Choose(101, 2);
      EXPECT_EQ(pins.Label(108), "Pin number:  3");
      pins.Click(106);
      pins.Type(107, "0");  // a position below 1 is the first
      return OkResult(pins);
    });
    f.Click(106);
    return OkResult(f);
  });
  EXPECT_EQ(PinPlaces(block), (std::vector<PinPlace>{{"IN", 0, 0}, {"OUT", 1, 0}, {"AUX", 3, 0}}));
  MakeSymbol(OkResult);
  EXPECT_EQ(PinPlaces(block), (std::vector<PinPlace>{{"IN", 0, 0}, {"OUT", 1, 0}, {"AUX", 3, 0}}));

  // A renamed pin derives every definition anew.
  std::snprintf(p1_->value, sizeof p1_->value, "INP");
  MakeSymbol(OkResult);
  EXPECT_EQ(PinPlaces(block), (std::vector<PinPlace>{{"INP", 0, 0}, {"OUT", 1, 0}, {"AUX", 1, 1}}));
}

TEST_F(SubcktSymbolTest, AutoOptionFollowsItsCheckMark) {
  SubcktRecord* block = ThreePinBlock();
  for (bool checked : {true, false}) {
    SubcktSymbolCommand(nullptr, checked, kCmdSubcktSymbolAuto);
    EXPECT_EQ(block->autoSymbol, checked ? 0 : 1);
  }
}

// Through the command table, as the menu runs it: the toolkit has flipped
// the item before the command comes, yet the open block's option switches
// once each time and the mark shows it.
TEST_F(SubcktSymbolTest, AutoOptionItemSwitchesTheOpenBlockOnce) {
  SubcktRecord* block = ThreePinBlock();
  ASSERT_TRUE(Doc().gSubcktOpen);
  MenuTable menu(true);
  for (int turn = 0; turn < 3; ++turn) {
    const int before = block->autoSymbol;
    UpdateSchematicMenus(menu);
    ASSERT_TRUE(menu.IsEnabled(kCmdSubcktSymbolAuto));
    EXPECT_EQ(menu.IsChecked(kCmdSubcktSymbolAuto), before == 1);
    menu.Check(kCmdSubcktSymbolAuto, before != 1);
    ASSERT_EQ(DispatchCommand(nullptr, kCmdSubcktSymbolAuto, menu), 1);
    EXPECT_EQ(block->autoSymbol, before == 1 ? 0 : 1) << turn;
    EXPECT_EQ(menu.IsChecked(kCmdSubcktSymbolAuto), block->autoSymbol == 1);
  }
}

TEST_F(SubcktSymbolTest, ANameWithoutTheLeadingXIsPrefixed) {
  SubcktRecord* block = ThreePinBlock();
  MakeSymbol([](FakeSetupForm& f) {
    f.Type(101, "amp2");
    return OkResult(f);
  });
  EXPECT_STREQ(block->symbol->name, "XAMP2");
  EXPECT_EQ(TakeMessages().front(), "Subcircuit symbol name must start with X\nName changed to XAMP2");
}

TEST_F(SubcktSymbolTest, DefaultPinSetupIsOfferedOnlyAfterACustomSetup) {
  ThreePinBlock();
  MakeSymbol([this](FakeSetupForm& f) {
    f.Type(105, "4");
    f.Click(109);
    EXPECT_TRUE(TakeMessages().empty());
    dialogs_.Expect("Subcircuit Symbol Pins Setup", OkResult);
    f.Click(106);
    f.Type(105, "5");
    Answer({BoxAnswer::No});
    f.Click(109);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Use default pin setup?"});
    return 0;
  });
}

TEST_F(SubcktSymbolTest, ARemadeSymbolReplacesThePartsThatShowTheOldOne) {
  SubcktRecord* block = ThreePinBlock();
  MakeSymbol(OkResult);
  SymbolRecord* old = block->symbol;
  // An instance of the block on the top level.
  SubcktRecord* top = Doc().gSubcktListHead;
  Doc().gCurrentCircuit = top;
  PartRecord* instance = Place(old, "X1", "AMP", 0, 1200);
  Doc().gCurrentCircuit = block;
  TakeMessages();
  MakeSymbol([](FakeSetupForm& f) {
    f.Click(104);  // show pin order: a different symbol
    return OkResult(f);
  });
  std::vector<std::string> boxes = TakeMessages();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Subcircuit symbol XAMP has been updated.\nReplace all instances?");
  EXPECT_EQ(instance->symbol, block->symbol);
}

// With its automatic symbol off, Hierarchy > Symbol > Edit opens the symbol
// editor on the hierarchy schematic's own symbol, not the choice of another.
TEST_F(SubcktSymbolTest, HierarchySymbolEditOpensTheEditorOnItsOwnSymbol) {
  Doc().gHierarchySchematic = 1;
  SubcktRecord* top = Doc().gSubcktListHead;
  std::snprintf(top->name, sizeof top->name, "%s", "STAGE");
  top->autoSymbol = 1;
  Pin("PINL", "P1", "IN", 0, 400);
  Pin("PINR", "P2", "OUT", 400, 400);
  dialogs_.Expect("Hierarchy Schematic Symbol", OkResult);
  HierarchyCommand(nullptr, false, kCmdHierarchySymbolNew);
  ASSERT_NE(top->symbol, nullptr);
  const SymbolRecord* own = top->symbol;
  top->autoSymbol = 0;
  TakeMessages();
  dialogs_.Expect("Edit Hierarchical schematic Symbol", OkResult);
  HierarchyCommand(nullptr, false, kCmdHierarchySymbolEdit);
  EXPECT_EQ(top->symbol, own);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"Hierarchy schematic symbol " + std::string(own->name) + " has been updated"});
}

}  // namespace

namespace {

TEST_F(SubcktSymbolTest, PinSetupListsNoMorePinsThanItsArrayHolds) {
  // Settings that claim more pins than the pin set-up holds (a block of
  // many pins, or a count from a damaged file).
  SymbolGenSettings& s = Session().gGenSettings;
  SymbolGenSettingsClear(&s);
  s.pinCount = 100;
  s.pinDefs = static_cast<GenPinDef*>(MemAlloc(100 * sizeof(GenPinDef)));
  std::memset(s.pinDefs, 0, 100 * sizeof(GenPinDef));
  dialogs_.Expect("Subcircuit Symbol Pins Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(101).size(), 64u);
    f.Choose(101, 63);
    f.Type(102, "LAST");
    return OkResult(f);
  });
  EXPECT_EQ(SubcktPinsDialog(nullptr), 1);
  EXPECT_STREQ(s.pinDefs[63].name, "LAST");
  SymbolGenSettingsClear(&s);
}

}  // namespace
