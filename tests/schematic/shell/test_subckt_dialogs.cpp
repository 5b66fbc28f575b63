// The subcircuit commands with their forms: New with its options, Close of
// an empty block, the parameter list, Open by name and Delete inside Open,
// Options keeping what the user left empty and the symbol it got, and an
// edited pin remaking the block's symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/shell/new_symbol_dialog.h"
#include "schematic/shell/part_attribute_dialogs.h"
#include "schematic/shell/subckt_dialogs.h"
#include "tests/schematic/shell/subckt_fixture.h"

namespace {

using qv::BoxAnswer;

class SubcktDialogsTest : public SubcktFixture {
 protected:
  // A block with a resistor in it, closed with its symbol.
  SubcktRecord* FilledBlock(const char* name, int y) {
    SubcktRecord* block = NewBlock(name);
    Pin("PINL", "P1", "IN", 0, y);
    Place("R", "R1", "1k", 160, y);
    ExpectSymbolDialog(block->name);
    CloseSubcktView();
    TakeMessages();
    return block;
  }
  // The parameter form of the block, played by step.
  void EditParameters(SubcktRecord* block, SetupStep step) {
    dialogs_.Expect("Subcircuit Parameters", std::move(step));
    SubcktParametersDialog(nullptr, block);
  }
};

TEST_F(SubcktDialogsTest, NewBlockIsOpenAndAnEmptyOneIsOfferedForDeletionOnClose) {
  SubcktRecord* top = Doc().gCurrentCircuit;
  SubcktRecord* block = NewBlock("amp");
  ASSERT_NE(block, top);
  EXPECT_STREQ(block->name, "AMP");
  EXPECT_EQ(block->drawBorder, 1);
  EXPECT_EQ(block->autoSymbol, 1);
  EXPECT_EQ(Doc().gSubcktOpen, 1);
  EXPECT_EQ(Doc().gSubcktCount, 2);

  // Closed without anything in it: no symbol dialog, the question instead.
  Answer({BoxAnswer::Yes});
  CloseSubcktView();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Subcircuit AMP is empty - delete?"});
  EXPECT_EQ(Doc().gSubcktCount, 1);
  EXPECT_EQ(Doc().gCurrentCircuit, top);
  EXPECT_EQ(Doc().gSubcktOpen, 0);
}

TEST_F(SubcktDialogsTest, OptionsRefuseBlanksAndEmptyNames) {
  dialogs_.Expect("New Subcircuit Options", [](FakeSetupForm& f) {
    f.Type(101, "my amp");
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(f.Focused(), 101);
    f.Type(101, "");
    return OkResult(f);
  });
  NewSubcktCommand(nullptr);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Spaces not allowed in subcircuit name", "Invalid Subcircuit name"}));
  EXPECT_EQ(Doc().gSubcktCount, 1);
  EXPECT_EQ(Doc().gSubcktOpen, 0);
}

TEST_F(SubcktDialogsTest, OptionsKeepADescriptionWhoseFieldWasEmptied) {
  SubcktRecord* block = FilledBlock("amp", 400);
  dialogs_.Expect("Open Subcircuit", OkResult);
  OpenSubcktDialog(nullptr);
  block->description = DuplicateString("first stage");
  dialogs_.Expect("Subcircuit Options", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(104), "first stage");
    f.Type(104, "");
    f.Click(102);  // border off
    return OkResult(f);
  });
  SubcktOptions(nullptr);
  ASSERT_NE(block->description, nullptr);
  EXPECT_STREQ(block->description, "first stage");
  EXPECT_EQ(block->drawBorder, 0);
}

// A symbol got in Options goes into the symbols in use with the first OK,
// even one refused for a blank in the name; the next OK keeps that copy (the
// table's now) instead of storing, and freeing, it again.
TEST_F(SubcktDialogsTest, AGotSymbolIsStoredOnceWhenTheFirstOkIsRefused) {
  SubcktRecord* block = NewBlock("amp");
  Pin("PINL", "P1", "IN", 0, 400);
  Pin("PINR", "P2", "OUT", 160, 400);
  ExpectSymbolDialog(block->name);
  CloseSubcktView();
  dialogs_.Expect("Open Subcircuit", OkResult);
  OpenSubcktDialog(nullptr);
  TakeMessages();
  Answer({BoxAnswer::Yes});  // replace the block's symbol
  dialogs_.Expect("Subcircuit Options", [this](FakeSetupForm& f) {
    f.Click(103);  // auto symbol off: Get Symbol is offered
    dialogs_.Expect("New Subcircuit Symbol", [](FakeSetupForm& s) {
      const std::vector<std::string> shapes = s.Items(kNewSymShapes);
      const auto circle = std::find(shapes.begin(), shapes.end(), "Circle");
      EXPECT_NE(circle, shapes.end());
      s.Choose(kNewSymShapes, static_cast<int>(circle - shapes.begin()));
      return OkResult(s);
    });
    f.Click(106);
    f.Type(101, "MY AMP");
    EXPECT_FALSE(f.PressOk());
    f.Type(101, "AMP");
    return OkResult(f);
  });
  SubcktOptions(nullptr);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Would you like to replace the existing subcircuit symbol XAMP?",
                                      "Spaces not allowed in subcircuit name",
                                      "Subcircuit symbol: XAMP\nadded/replaced to symbols in use list."}));
  ASSERT_NE(block->symbol, nullptr);
  EXPECT_STREQ(block->symbol->name, "XAMP");
  EXPECT_EQ(block->symbol->pinCount, 2);
  EXPECT_NE(SymbolTableIndexOf(block->symbol), -1);
  SymbolTableRefresh();
  EXPECT_NE(SymbolTableIndexOf(block->symbol), -1);
}

// OK on an I/O pin of the open block marks the block's symbol for remaking:
// the renamed pin is on the symbol once the block is closed.
TEST_F(SubcktDialogsTest, AnEditedPinRemakesTheBlockSymbolOnClose) {
  SubcktRecord* block = FilledBlock("amp", 400);
  ASSERT_NE(block->symbol, nullptr);
  ASSERT_STREQ(block->symbol->pins[0].name, "IN");
  dialogs_.Expect("Open Subcircuit", OkResult);
  OpenSubcktDialog(nullptr);
  PartRecord* pin = Doc().gPartListHead;
  while (pin && std::strcmp(pin->reference, "P1") != 0) pin = pin->next;
  ASSERT_NE(pin, nullptr);
  SelectPart(pin);
  dialogs_.Expect("Edit I/O Pin", [](FakeSetupForm& f) {
    f.Type(101, "INP");
    return OkResult(f);
  });
  EditPartAttributes(nullptr);
  ExpectSymbolDialog(block->name);
  CloseSubcktView();
  EXPECT_STREQ(block->symbol->pins[0].name, "INP");
}

TEST_F(SubcktDialogsTest, ParameterList) {
  SubcktRecord* block = FilledBlock("amp", 400);
  // Typing into the empty fields and OK makes one parameter without New.
  EditParameters(block, [](FakeSetupForm& f) {
    f.Type(102, "GAIN");
    f.Type(103, "10k");
    return OkResult(f);
  });
  ASSERT_EQ(block->paramCount, 1);
  EXPECT_STREQ(block->params[0].name, "GAIN");
  EXPECT_FLOAT_EQ(block->params[0].defaultValue, 10000.0f);

  // Deleting the last of three shows the second; Cancel changes nothing.
  EditParameters(block, [](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(101), std::vector<std::string>{"GAIN = 10000"});
    for (const char* name : {"B", "C"}) {
      f.Click(104);
      EXPECT_EQ(f.Text(102), "");
      f.Type(102, name);
    }
    EXPECT_EQ(f.Items(101), (std::vector<std::string>{"GAIN = 10000", "B = 0", "C = 0"}));
    f.Click(106);
    EXPECT_EQ(f.Text(102), "B");
    EXPECT_EQ(f.Items(101), (std::vector<std::string>{"GAIN = 10000", "B = 0"}));
    return 0;
  });
  EXPECT_EQ(block->paramCount, 1);

  // The 51st parameter is refused.
  EditParameters(block, [](FakeSetupForm& f) {
    for (int i = 1; i < kMaxSubcktParams; ++i) {
      f.Click(104);
      f.Type(102, "P" + std::to_string(i));
    }
    f.Click(104);
    return OkResult(f);
  });
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Exceeds maximum number of allowed parameters"});
  EXPECT_EQ(block->paramCount, kMaxSubcktParams);
}

TEST_F(SubcktDialogsTest, ParameterCountReadFromAFileStaysWithinTheList) {
  SubcktRecord* block = FilledBlock("amp", 400);
  // A damaged file claimed more parameters than a circuit has.
  const int claimed = kMaxSubcktParams + 30;
  block->params = static_cast<SubcktParam*>(MemAlloc(claimed * sizeof(SubcktParam)));
  std::memset(block->params, 0, claimed * sizeof(SubcktParam));
  block->paramCount = claimed;
  for (int i = 0; i < claimed; ++i) std::snprintf(block->params[i].name, 16, "P%d", i);
  EditParameters(block, [](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(101).size(), static_cast<std::size_t>(kMaxSubcktParams));
    return OkResult(f);
  });
  EXPECT_EQ(block->paramCount, kMaxSubcktParams);
}

TEST_F(SubcktDialogsTest, OpenFindsBlocksByNameInAnyCase) {
  SubcktRecord* top = Doc().gCurrentCircuit;
  SubcktRecord* amp = FilledBlock("amp", 400);
  // With one block its name is offered at once.
  dialogs_.Expect("Open Subcircuit", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), "AMP");
    return OkResult(f);
  });
  OpenSubcktDialog(nullptr);
  EXPECT_EQ(Doc().gCurrentCircuit, amp);
  EXPECT_EQ(Doc().gSubcktOpen, 1);
  CloseSubcktView();

  SubcktRecord* buf = FilledBlock("buf", 800);
  dialogs_.Expect("Open Subcircuit", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(102), (std::vector<std::string>{"AMP", "BUF"}));
    f.Type(101, "bUf");
    return OkResult(f);
  });
  OpenSubcktDialog(nullptr);
  EXPECT_EQ(Doc().gCurrentCircuit, buf);
  CloseSubcktView();

  // A name that is not there: told, and the current circuit stays.
  dialogs_.Expect("Open Subcircuit", [](FakeSetupForm& f) {
    f.Type(101, "MIXER");
    return OkResult(f);
  });
  OpenSubcktDialog(nullptr);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open subckt: MIXER"});
  EXPECT_EQ(Doc().gCurrentCircuit, top);
  EXPECT_EQ(Doc().gSubcktOpen, 0);
}

TEST_F(SubcktDialogsTest, DeleteInsideOpenFallsBackToTheTopLevelUnlessTheRememberedBlockIsLeft) {
  SubcktRecord* top = Doc().gCurrentCircuit;
  SubcktRecord* amp = FilledBlock("amp", 400);
  SubcktRecord* buf = FilledBlock("buf", 800);
  FilledBlock("mix", 1200);
  struct Case {
    const char* what;
    SubcktRecord* remembered;
    const char* deleted;
    SubcktRecord* after;
  };
  // Each case deletes one block and leaves the dialog with Close.
  const Case cases[] = {
      {"the remembered block deleted", amp, "AMP", top},
      {"another block deleted", buf, "mix", buf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc().gCurrentCircuit = c.remembered;
    const int before = Doc().gSubcktCount;
    dialogs_.Expect("Open Subcircuit", [&](FakeSetupForm& f) {
      f.Type(101, c.deleted);
      f.Click(103);
      EXPECT_EQ(f.Items(102).size(), static_cast<std::size_t>(before - 2));
      return 0;
    });
    Answer({BoxAnswer::Yes});
    OpenSubcktDialog(nullptr);
    EXPECT_EQ(TakeMessages().front().rfind("Are you sure you want to delete subcircuit ", 0), 0u);
    EXPECT_EQ(Doc().gSubcktCount, before - 1);
    EXPECT_EQ(Doc().gCurrentCircuit, c.after);
  }
  EXPECT_STREQ(Doc().gSubcktListHead->next->name, "BUF");
  // The deleted blocks took their parts with them.
  int parts = 0;
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next) ++parts;
  EXPECT_EQ(parts, 2);
}

}  // namespace
