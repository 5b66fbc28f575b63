// Tools > Symbol Utilities without windows: which symbols in use are
// listed, and where an edit goes: a library symbol is edited as a copy that
// joins the symbols in use, an entry shared with the library moves its parts
// to a record of its own, and the library's record never changes.
#include "schematic/shell/symbol_utilities_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/app_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/new_symbol_dialog.h"
#include "schematic/shell/symbol_edit_dialog.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

using qv::BoxAnswer;

// Plays the symbol utilities dialog from scripted steps with the default library open. A test
// first puts symbols in use, through SymbolTableIntern or a shared library load, then chooses a
// line in one of the two lists and edits, deletes or adds. The inner editor's step is queued
// before the click that opens it. The outcome is read from the document's symbols-in-use table,
// whose entries carry a name, a source kind and a symbol record.
constexpr const char* kUtil = "Symbol Utility Functions";

class SymbolUtilitiesTest : public SetupDialogFixture {
 protected:
  void SetUp() override {
    SetupDialogFixture::SetUp();
    ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  }
  // Finds a line by its exact text, description included. A missing line marks the test as failed
  // and gives row 0, so the running step can go on to its end.
  static int Row(const FakeSetupForm& f, int id, const std::string& entry) {
    const std::vector<std::string> items = f.Items(id);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == entry) return static_cast<int>(i);
    ADD_FAILURE() << entry << " not listed";
    return 0;
  }
  int Run(SetupStep step) {
    dialogs_.Expect(kUtil, std::move(step));
    return SymbolUtilitiesDialog(nullptr);
  }
};

TEST_F(SymbolUtilitiesTest, IsACommandNow) { EXPECT_TRUE(CommandBuilt(kCmdSymbolUtilities)); }

TEST_F(SymbolUtilitiesTest, UnusedLibrarySymbolsAreNotListedAsInUse) {
  SymbolRecord* used = MakeSymbol("USED", kSymbolPart, "R(0,0,8,8)", {0, 0, 8, 8});
  SymbolRecord* unused = MakeSymbol("UNUSED", kSymbolPart, "R(0,0,8,8)", {0, 0, 8, 8});
  SymbolRecord* kept = MakeSymbol("KEPT", kSymbolPart, "R(0,0,8,8)", {0, 0, 8, 8});
  std::snprintf(kept->description, sizeof kept->description, "Kept one");
  // The table holds copies of its own.
  int index = -1;
  SymbolRecord* inTable = SymbolTableIntern("USED", used, kSourceLibrary, &index);
  SymbolTableIntern("UNUSED", unused, kSourceLibrary, &index);
  SymbolTableIntern("KEPT", kept, kSourceKept, &index);
  // The part must point at the record the table returned; the table would not recognise the
  // separate record it was copied from.
  AddPart(inTable, "U1");
  EXPECT_EQ(Run([](FakeSetupForm& f) {
              // USED is listed for its part and KEPT for its source kind, although no part shows
              // it. UNUSED has neither: it came from the library and nothing uses it.
              EXPECT_EQ(f.Items(kUtilInUseList), (std::vector<std::string>{"USED", "KEPT  ;Kept one"}));
              EXPECT_EQ(f.Text(kUtilLibraryName), "default.sym");
              EXPECT_FALSE(f.IsEnabled(kUtilDefault));
              // Edit needs a chosen line, and none is chosen when the dialog opens.
              EXPECT_FALSE(f.IsEnabled(kUtilEdit));
              f.Choose(kUtilInUseList, 1);
              EXPECT_EQ(f.Text(kUtilSelected), "KEPT  ;Kept one");
              EXPECT_TRUE(f.IsEnabled(kUtilEdit));
              // Choosing a line of the other list clears this one.
              f.Choose(kUtilLibraryList, 0);
              EXPECT_EQ(f.Selection(kUtilInUseList), -1);
              f.Click(kUtilDelete);
              return OkResult(f);
            }),
            1);
  EXPECT_EQ(messages_->LastText(), "Cannot delete library symbol");
}

TEST_F(SymbolUtilitiesTest, AnEditedLibrarySymbolJoinsTheSymbolsInUseAsACopy) {
  const int position = FindSymbolInIndex("D");
  // With -1 as the source the record is loaded without joining the symbols in use, so the one
  // entry counted at the end is the edited copy.
  const SymbolRecord* cached = LoadSymbolAtIndex(position, nullptr, -1);
  ASSERT_NE(cached, nullptr);
  // A copy by value: comparing the cached record with its own pointer later would prove nothing.
  const SymbolValue before(*cached);
  EXPECT_EQ(Run([this, position](FakeSetupForm& f) {
              // The position in the library index is also the row in the library list.
              f.Choose(kUtilLibraryList, position);
              dialogs_.Expect("Edit Symbol", [](FakeSetupForm& e) {
                e.Type(kSymEditName, "DMINE");
                e.Type(kSymEditCommands, "R(0,-8,32,8)");
                // A click toggles the box, so it is made only when Part is off.
                if (!e.Checked(kSymEditPart)) e.Click(kSymEditPart);
                e.Type(kSymEditValue, "MYDIODE");
                return OkResult(e);
              });
              f.Click(kUtilEdit);
              EXPECT_EQ(f.Items(kUtilInUseList).size(), 1u);
              EXPECT_EQ(f.Selection(kUtilInUseList), 0);
              return OkResult(f);
            }),
            1);
  // Added under its value; the library's record is as it was.
  ASSERT_EQ(Doc().gSymbolsInUse.count, 1);
  // The entry goes by the value, MYDIODE, while the symbol inside keeps its own name, DMINE.
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[0].name, "MYDIODE");
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].sourceKind, kSourceKept);
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[0].symbol->name, "DMINE");
  // The same pointer must come back: the edit neither replaced the cached record nor, by the next
  // check, changed it.
  EXPECT_EQ(LoadSymbolAtIndex(position, nullptr, -1), cached);
  EXPECT_EQ(SymbolEqual(cached, before.get()), 1);
  EXPECT_EQ(Doc().gModifiedCount, 1);
}

TEST_F(SymbolUtilitiesTest, AnEditedSharedEntryMovesItsPartsToARecordOfItsOwn) {
  // A part shows the default library's own record (a shared entry).
  SymbolRecord* cached = LoadSymbolAtIndex(FindSymbolInIndex("R"), nullptr, kSourceShared);
  ASSERT_NE(cached, nullptr);
  const SymbolValue before(*cached);
  PartRecord* part = AddPart(cached, "R1");
  EXPECT_EQ(Run([this](FakeSetupForm& f) {
              // The line starts with the value 1k here; after the edit the selected line starts
              // with the name R.
              f.Choose(kUtilInUseList, Row(f, kUtilInUseList, "1k  ;Resistor"));
              dialogs_.Expect("Edit Symbol", [](FakeSetupForm& e) {
                e.Type(kSymEditDescription, "Resistor of mine");
                return OkResult(e);
              });
              f.Click(kUtilEdit);
              EXPECT_EQ(f.Text(kUtilSelected), "R  ;Resistor of mine");
              return OkResult(f);
            }),
            1);
  EXPECT_NE(part->symbol, cached);
  EXPECT_STREQ(part->symbol->description, "Resistor of mine");
  EXPECT_STREQ(cached->description, before->description);
  // Looked up through the part's pointer, which shows that the part and the table moved to the
  // same new record.
  const int index = SymbolTableIndexOf(part->symbol);
  ASSERT_GE(index, 0);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[index].sourceKind, kSourceKept);
}

TEST_F(SymbolUtilitiesTest, ARenamedEntryIsAddedAsNewOnlyWhenTheUserSaysSo) {
  SymbolRecord* mine = MakeSymbol("MINE", kSymbolPart, "R(0,0,8,8)", {0, 0, 8, 8});
  int index = -1;
  SymbolTableIntern("MINE", mine, kSourceKept, &index);
  struct Step {
    BoxAnswer answer;
    const char* name;
  };
  // The order matters because both turns work on one table. No renames MINE to THEIRS and leaves
  // one entry; Yes then starts from THEIRS, keeps it and adds OTHER as the second.
  for (const Step& step : {Step{BoxAnswer::No, "THEIRS"}, Step{BoxAnswer::Yes, "OTHER"}}) {
    messages_->QueueAnswer(step.answer);
    Run([this, &step](FakeSetupForm& f) {
      // Row 0 is MINE in the first turn and THEIRS in the second.
      f.Choose(kUtilInUseList, 0);
      dialogs_.Expect("Edit Symbol", [&step](FakeSetupForm& e) {
        e.Type(kSymEditName, step.name);
        return OkResult(e);
      });
      f.Click(kUtilEdit);
      return OkResult(f);
    });
  }
  // No renamed the entry itself; Yes then added a new one and left the
  // first as it was.
  ASSERT_EQ(Doc().gSymbolsInUse.count, 2);
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[0].name, "THEIRS");
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[0].symbol->name, "THEIRS");
  EXPECT_STREQ(Doc().gSymbolsInUse.entries[1].symbol->name, "OTHER");
  // The question names the new name just typed, not the one the entry had; the first box shown
  // belongs to the first turn.
  EXPECT_EQ(messages_->Shown().front().text, "Do you want to add symbol THEIRS as a new symbol?");
}

TEST_F(SymbolUtilitiesTest, DeleteAsksAndNewAddsTheMadeSymbol) {
  SymbolRecord* mine = MakeSymbol("MINE", kSymbolPart, "R(0,0,8,8)", {0, 0, 8, 8});
  int index = -1;
  SymbolTableIntern("MINE", mine, kSourceKept, &index);
  Run([this](FakeSetupForm& f) {
    f.Choose(kUtilInUseList, 0);
    // No answer is queued for the question, so the delete rests on the message box's default
    // answer letting it go ahead.
    f.Click(kUtilDelete);
    EXPECT_TRUE(f.Items(kUtilInUseList).empty());
    EXPECT_FALSE(f.IsEnabled(kUtilEdit));
    dialogs_.Expect("New Symbol", [](FakeSetupForm& n) {
      // The first shape gives a symbol named X with two pins, which the checks below rely on.
      n.Choose(kNewSymShapes, 0);
      return OkResult(n);
    });
    f.Click(kUtilNew);
    EXPECT_EQ(f.Items(kUtilInUseList), std::vector<std::string>{"X"});
    EXPECT_EQ(f.Selection(kUtilInUseList), 0);
    return OkResult(f);
  });
  EXPECT_EQ(messages_->Shown().front().text, "Delete symbol MINE?");
  // One entry means that MINE is really gone from the table and not just from the list.
  ASSERT_EQ(Doc().gSymbolsInUse.count, 1);
  EXPECT_EQ(Doc().gSymbolsInUse.entries[0].symbol->pinCount, 2);
}

}  // namespace
