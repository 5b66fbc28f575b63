// The U logic symbol dialog: the name composed from the function and its
// parameters as the user sets them, the rules OK applies to a typed name,
// and the symbols Insert Part and the logic symbol tool get from the choice.
#include "schematic/shell/logic_symbol_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/logic_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/insert_part_model.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

constexpr const char* kDialog = "U Logic Symbol ";

class LogicSymbolDialogTest : public SetupDialogFixture {
 protected:
  static LogicSymbolParams& Params() { return Session().gLogicSymbolParams; }
  // Plays one dialog: chooses the function, types the fields given (empty:
  // left alone) and presses OK; returns the name the dialog showed before OK.
  std::string Choose(const char* function, const std::string& first = "", const std::string& second = "",
                     const std::string& name = "") {
    std::string shown;
    dialogs_.Expect(kDialog, [&](FakeSetupForm& f) {
      f.Choose(kLogicFunctions, LogicTypeIndex(function));
      if (!first.empty()) f.Type(kLogicParam1, first);
      if (!second.empty()) f.Type(kLogicParam2, second);
      if (!name.empty()) f.Type(kLogicName, name);
      shown = f.Text(kLogicName);
      return OkResult(f);
    });
    EXPECT_EQ(AskLogicSymbol(nullptr), 1);
    return shown;
  }
};

TEST_F(LogicSymbolDialogTest, NameFollowsFunctionAndParameters) {
  struct Case {
    const char* function;
    const char* first;
    const char* second;
    const char* name;
    int value1, value2;
  };
  const Case cases[] = {
      {"AND", "", "", "UAND", 2, 0},        {"AND", "2", "", "UAND", 2, 0},          {"AND", "3", "", "UAND(3)", 3, 0},
      {"AND", "0", "", "UAND", 2, 0},                                                 // 0 or less: the default
      {"NOR", "-4", "", "UNOR", 2, 0},      {"PSREG", "1", "", "UPSREG(2)", 2, 0},    // a parallel shift register takes
                                                                                      // two bits at least
      {"COUNT", "", "", "UCOUNT", 2, 4},    {"COUNT", "", "8", "UCOUNT(2,8)", 2, 8},  // both values once one differs
      {"RAM", "8", "4", "URAM(8,4)", 8, 4}, {"DFF", "", "", "UDFF", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + c.first + " " + c.second);
    EXPECT_EQ(Choose(c.function, c.first, c.second), c.name);
    EXPECT_STREQ(Params().symbolName, c.name);
    EXPECT_STREQ(Params().typeName, c.function);
    EXPECT_EQ(Params().param1Value, c.value1);
    EXPECT_EQ(Params().param2Value, c.value2);
  }
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(LogicSymbolDialogTest, FieldsFollowTheFunction) {
  dialogs_.Expect(kDialog, [](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(kLogicFunctions).size(), 32u);
    EXPECT_EQ(f.Items(kLogicFunctions)[11], "DIVN");
    EXPECT_EQ(f.Focused(), kLogicFunctions);
    EXPECT_FALSE(f.IsEnabled(kLogicParam1));
    f.Choose(kLogicFunctions, LogicTypeIndex("RAM"));
    EXPECT_EQ(f.Text(kLogicFunction), "RAM");
    EXPECT_EQ(f.Label(kLogicParam1Label), "#outputs:");
    EXPECT_EQ(f.Label(kLogicParam2Label), "#address:");
    EXPECT_EQ(f.Text(kLogicParam1), "1");
    EXPECT_TRUE(f.IsEnabled(kLogicParam2));
    EXPECT_EQ(f.Focused(), kLogicParam1);
    f.Choose(kLogicFunctions, LogicTypeIndex("XOR"));
    EXPECT_EQ(f.Label(kLogicParam1Label), "#inputs:");
    EXPECT_EQ(f.Text(kLogicParam1), "2");
    EXPECT_TRUE(f.IsEnabled(kLogicParam1));
    EXPECT_FALSE(f.IsEnabled(kLogicParam2));
    f.Choose(kLogicFunctions, LogicTypeIndex("CLOCK"));
    EXPECT_FALSE(f.IsEnabled(kLogicParam1));
    EXPECT_EQ(f.Text(kLogicName), "UCLOCK");
    return 0;
  });
  EXPECT_EQ(AskLogicSymbol(nullptr), 0);
}

TEST_F(LogicSymbolDialogTest, TypedNamesStartWithU) {
  struct Case {
    const char* function;  // null: none chosen
    const char* typed;
    const char* name;
    bool warned;
  };
  const Case cases[] = {
      {"AND", "and2", "UAND2", true},
      {"AND", "uand7", "UAND7", false},
      {nullptr, "", "U", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages_->Clear();
    dialogs_.Expect(kDialog, [&](FakeSetupForm& f) {
      if (c.function) f.Choose(kLogicFunctions, LogicTypeIndex(c.function));
      if (*c.typed) f.Type(kLogicName, c.typed);
      return OkResult(f);
    });
    EXPECT_EQ(AskLogicSymbol(nullptr), 1);
    EXPECT_STREQ(Params().symbolName, c.name);
    ASSERT_EQ(messages_->Shown().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(messages_->Shown()[0].text.find(c.name), std::string::npos);
    }
  }
}

TEST_F(LogicSymbolDialogTest, CancelKeepsTheLastChoice) {
  Choose("MUX", "8");
  ASSERT_STREQ(Params().symbolName, "UMUX(8)");
  dialogs_.Expect(kDialog, [](FakeSetupForm& f) {
    // Every opening starts afresh.
    EXPECT_EQ(f.Text(kLogicName), "");
    f.Choose(kLogicFunctions, LogicTypeIndex("INV"));
    return 0;
  });
  EXPECT_EQ(AskLogicSymbol(nullptr), 0);
  EXPECT_STREQ(Params().symbolName, "UMUX(8)");
  EXPECT_EQ(Params().param1Value, 8);
}

// Insert Part's button: a library symbol of Digital.sym, a generated one,
// the divider copied from its library symbol; each is a symbol in use.
TEST_F(LogicSymbolDialogTest, InsertPartGetsLibraryOrGeneratedSymbols) {
  struct Case {
    const char* function;
    const char* first;
    const char* name;
    int pins;
  };
  const Case cases[] = {
      {"DFF", "", "UDFF", 6},
      {"AND", "3", "UAND(3)", 4},
      {"DIVN", "4", "UDIVN(4)", 3},
      {"RAM", "", "URAM", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertPartModel insert(EditorInsertPartSources());
    dialogs_.Expect(kDialog, [&](FakeSetupForm& f) {
      f.Choose(kLogicFunctions, LogicTypeIndex(c.function));
      if (*c.first) f.Type(kLogicParam1, c.first);
      return OkResult(f);
    });
    insert.ChooseLogicSymbol(nullptr);
    EXPECT_EQ(insert.Choice().name, c.name);
    EXPECT_EQ(insert.Choice().source, "Digital U element");
    const SymbolRecord* preview = insert.PreviewSymbol();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pinCount, c.pins);
    EXPECT_NE(SymbolTableFind(c.name, -1), nullptr);
  }
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(LogicSymbolDialogTest, ToolMakesThePendingPart) {
  dialogs_.Expect(kDialog, [](FakeSetupForm& f) {
    f.Choose(kLogicFunctions, LogicTypeIndex("XOR"));
    f.Type(kLogicParam1, "5");
    return OkResult(f);
  });
  ASSERT_EQ(PrepareLogicSymbol(nullptr), 1);
  const PartRecord& pending = View().gPendingPart;
  ASSERT_NE(pending.symbol, nullptr);
  EXPECT_STREQ(pending.symbol->name, "UXOR(5)");
  EXPECT_EQ(pending.symbol->pinCount, 6);
  EXPECT_STREQ(pending.value, "");
  EXPECT_EQ(SymbolTableFind("UXOR(5)", -1), pending.symbol);
  // Generated, it is a digital element of the schematic: kept in the table
  // whether or not a part shows it.
  const int entry = SymbolTableIndexOf(pending.symbol);
  ASSERT_NE(entry, -1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[entry].sourceKind, kSourceKept);
  // Cancel loads nothing.
  dialogs_.Expect(kDialog, [](FakeSetupForm&) { return 0; });
  EXPECT_EQ(PrepareLogicSymbol(nullptr), 0);
}

}  // namespace
