// Insert > Part through the Insert Part dialog's rules, with the window
// replaced by a script: a typed name finds a common part symbol, the last
// choice comes back as a part in use, the messages keep the dialog open,
// and a user part file becomes a placed part that links the file.
#include "schematic/shell/insert_part_model.h"

#include <functional>
#include <string>

#include "schematic/model/app_symbols.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/user_part_file.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

std::function<int(InsertPartModel&)> gScript;

int RunScript(void*, InsertPartModel& model) { return gScript ? gScript(model) : 0; }

class InsertPartModelTest : public EditingFixture {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    SetPartChooser(nullptr);  // the dialog
    SetInsertPartRunner(RunScript);
    ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  }
  void TearDown() override {
    gScript = nullptr;
    SetInsertPartRunner(nullptr);
    SetUserPartFileChooser(nullptr);
    EditingFixture::TearDown();
  }
  // Insert > Part with the script, then a click at the point.
  void InsertWith(std::function<int(InsertPartModel&)> script, int x, int y) {
    gScript = std::move(script);
    Command(kCmdInsertPart);
    if (View().gEditState != EditPlacePart) return;
    Move(x, y);
    Press(x, y);
    Release(x, y);
    RightPress(x, y);
  }
  const SymbolUseEntry* EntryOf(const SymbolRecord* symbol) {
    for (int i = 0; i < Doc().gSymbolsInUse.count; ++i)
      if (Doc().gSymbolsInUse.entries[i].symbol == symbol) return &Doc().gSymbolsInUse.entries[i];
    return nullptr;
  }
};

TEST_F(InsertPartModelTest, TypedNameInsertsACommonSymbolThatComesBackAsAPartInUse) {
  int rows = 0;
  InsertWith(
      [&](InsertPartModel& m) {
        rows = static_cast<int>(m.CommonRows().size());
        // Rows show a symbol's value: typing selects the first row that
        // begins with the text and shows it, its symbol in the preview; but
        // Insert takes only what the name names.
        m.EditName("d1n41");
        EXPECT_GE(m.CommonRow(), 0);
        if (m.CommonRow() >= 0) {
          EXPECT_EQ(m.CommonRows()[m.CommonRow()], "D1N4148  ;Diode (anode pin 1)");
        }
        EXPECT_EQ(m.Choice().info, "Diode (anode pin 1)");
        EXPECT_TRUE(m.PreviewSymbol() && std::string(m.PreviewSymbol()->name) == "D") << "the preview kept the old symbol";
        EXPECT_EQ(m.TypedName(), "d1n41");
        // A name that no row begins with finds nothing, though the row the
        // name selected before stays highlighted.
        m.EditName("d1n41x");
        EXPECT_FALSE(m.Accept());
        EXPECT_EQ(messages_->LastText(), "Matching symbol not found for d1n41x");
        messages_->Clear();
        // A name Insert would take shows its own row, though another value
        // begins with it ("V1 1" of the current-controlled source).
        m.EditName("v");
        EXPECT_GE(m.CommonRow(), 0);
        if (m.CommonRow() >= 0) {
          EXPECT_EQ(m.CommonRows()[m.CommonRow()], "5  ;Voltage source, DC (+ on pin 1)");
        }
        EXPECT_TRUE(m.PreviewSymbol() && std::string(m.PreviewSymbol()->name) != "D");
        // Insert finds a typed name by value or by the symbol's name.
        m.EditName("r");
        return m.Accept() ? 1 : 0;
      },
      200, 200);
  EXPECT_EQ(rows, Session().gDefaultLibrarySlot.record.count);
  ASSERT_EQ(Doc().gPartCount, 1);
  PartRecord* first = Doc().gPartListHead;
  EXPECT_STREQ(first->symbol->name, "R");
  ASSERT_NE(EntryOf(first->symbol), nullptr);
  EXPECT_EQ(EntryOf(first->symbol)->sourceKind, kSourceShared);
  EXPECT_EQ(Session().gLastInsertPartChoice.source, "Common part symbol");

  InsertWith(
      [&](InsertPartModel& m) {
        EXPECT_EQ(m.State(), kChoiceInUse);
        EXPECT_EQ(m.Choice().source, "Parts in use");
        EXPECT_GE(m.InUseRow(), 0);
        EXPECT_NE(m.PreviewSymbol(), nullptr);
        return m.Accept() ? 1 : 0;
      },
      300, 200);
  ASSERT_EQ(Doc().gPartCount, 2);
  EXPECT_EQ(Doc().gPartListTail->symbol, first->symbol);  // the same entry, no library read
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

TEST_F(InsertPartModelTest, MessagesKeepTheDialogOpenAndCancelPlacesNothing) {
  InsertWith(
      [&](InsertPartModel& m) {
        EXPECT_FALSE(m.Accept());
        EXPECT_EQ(messages_->LastText(), "Nothing selected");
        m.EditName("nosuchpart");
        EXPECT_FALSE(m.Accept());
        EXPECT_EQ(messages_->LastText(), "Matching symbol not found for nosuchpart");
        return 0;
      },
      200, 200);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gPartCount, 0);
  EXPECT_EQ(Session().gLastInsertPartChoice.state, kChoiceNone);
}

// A typed name that no common symbol has is looked for where the user can
// see it: among the parts in use, then in the model database.
TEST_F(InsertPartModelTest, TypedNameFindsAPartInUseOrADatabaseModel) {
  SymbolRecord* user = MakeSymbol("XRCF", kSymbolPart, "M(0,0);V(8,0)");
  int index = -1;
  ASSERT_NE(SymbolTableIntern("XRCF", user, kSourceKept, &index), nullptr);
  const SymbolRecord* kept = Doc().gSymbolsInUse.entries[index].symbol;
  InsertWith(
      [&](InsertPartModel& m) {
        m.EditName("xrcf");
        EXPECT_TRUE(m.Accept()) << messages_->LastText();
        EXPECT_EQ(m.State(), kChoiceInUse);
        return 1;
      },
      200, 200);
  ASSERT_EQ(Doc().gPartCount, 1);
  EXPECT_EQ(Doc().gPartListHead->symbol, kept);

  InsertWith(
      [&](InsertPartModel& m) {
        m.EditName("2n3904");
        EXPECT_TRUE(m.Accept()) << messages_->LastText();
        EXPECT_EQ(m.State(), kChoiceDatabase);
        EXPECT_EQ(m.Choice().name, "2N3904");
        return 1;
      },
      400, 200);
  ASSERT_EQ(Doc().gPartCount, 2);
  EXPECT_STREQ(Doc().gPartListTail->value, "2N3904");
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

TEST_F(InsertPartModelTest, UserPartFileIsPlacedWithItsSymbolAndLinksTheFile) {
  qvtest::TempFolder folder;
  UserPart file;
  file.partNumber = "MYD";
  file.symbolName = "D";
  file.modelName = "MYD";
  file.description = "Diode of the project";
  file.hasModelText = true;
  file.modelText = ".MODEL MYD D(IS=1E-12)\r\n";
  ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("D"), "D", file.symbol.get()), 1);
  file.embedded = true;
  const std::string path = folder / "MYD.qvp";
  ASSERT_TRUE(WriteUserPartFile(file, path));
  SetUserPartFileChooser([&](void*) { return path; });

  InsertWith(
      [&](InsertPartModel& m) {
        m.ChooseUserPart(nullptr);
        EXPECT_EQ(m.State(), kChoiceOther);
        EXPECT_EQ(m.KindButton(), kKindUserPart);
        EXPECT_EQ(m.Choice().name, "MYD");
        EXPECT_EQ(m.Choice().symbolName, "D");
        EXPECT_EQ(m.Choice().info, "Diode of the project");
        EXPECT_EQ(m.Choice().modelLink, path);
        EXPECT_EQ(m.Choice().source, path);
        EXPECT_TRUE(m.TypedName().empty());
        const SymbolRecord* preview = m.PreviewSymbol();
        EXPECT_TRUE(preview && preview->pinCount == 2);
        return m.Accept() ? 1 : 0;
      },
      200, 200);
  ASSERT_EQ(Doc().gPartCount, 1);
  PartRecord* d1 = Doc().gPartListHead;
  EXPECT_STREQ(d1->value, "MYD");
  EXPECT_STREQ(d1->reference, "D1");
  SymbolTableMarkUsed();
  const SymbolUseEntry* entry = EntryOf(d1->symbol);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->sourceKind, kSourceLibrary);
  EXPECT_EQ(entry->inUse, 1);
  ASSERT_NE(d1->modelLink, nullptr);
  EXPECT_EQ(d1->modelLink->kind, kLinkIncludeFile);
  EXPECT_STREQ(d1->modelLink->path, path.c_str());
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

TEST_F(InsertPartModelTest, SymbolLibraryChosenAsAPartGivesItsFirstSymbolAndModelStatement) {
  qvtest::TempFolder folder;
  const std::string entry = "[AMP  ;Amplifier]\nR[-16,-8,16,8]\nD[\nM(-16,0);V(16,0)\n]\nNP[0]\n.END\n";
  const std::string linked = folder.Write("OP AMP.sym", "* parts\n.LIB \"amps.lib\"\n\n" + entry);
  InsertPartModel m(EditorInsertPartSources());
  m.Open();
  ASSERT_TRUE(m.TakeUserPartFile(linked));
  EXPECT_EQ(m.State(), kChoiceOther);
  EXPECT_EQ(m.Choice().name, "OP");  // no value: the file title to its first blank
  EXPECT_EQ(m.Choice().symbolName, "AMP");
  EXPECT_EQ(m.Choice().modelLink, "amps.lib");
  EXPECT_EQ(m.Choice().source, linked);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  // Without a model statement the part is still taken, with a warning.
  ASSERT_TRUE(m.TakeUserPartFile(folder.Write("plain.sym", entry)));
  EXPECT_EQ(messages_->LastText(), "This part does not have a simulation model");
  EXPECT_TRUE(m.Choice().modelLink.empty());
  EXPECT_FALSE(m.TakeUserPartFile(folder.Write("empty.sym", "* nothing\n")));
}

TEST_F(InsertPartModelTest, PartsInUseListKeptSymbolsAlwaysAndLibrarySymbolsWhileUsed) {
  SymbolRecord* block = MakeSymbol("BLOCK", kSymbolPart, "M(0,0);V(8,0)");
  SymbolRecord* library = MakeSymbol("LIB", kSymbolPart, "M(0,0);V(8,8)");
  int index = -1;
  ASSERT_NE(SymbolTableIntern("BLOCK", block, kSourceKept, &index), nullptr);
  SymbolRecord* used = SymbolTableIntern("LIB", library, kSourceLibrary, &index);
  ASSERT_NE(used, nullptr);
  std::vector<std::string> rows;
  auto list = [&](InsertPartModel& m) {
    rows = m.InUseRows();
    return 0;
  };
  InsertWith(list, 0, 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"BLOCK"}));
  AddPart(used, "U1");
  InsertWith(list, 0, 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"BLOCK", "LIB"}));
}

TEST_F(InsertPartModelTest, ButtonChoicesTakeTheDeliveredSymbolsTexts) {
  // What every source delivers: a symbol with a name, a description, a
  // model library statement and, as asked, a value and a source library.
  auto deliver = [](const char* value, const char* library) {
    return [=](void*, SymbolRecord* s) {
      std::snprintf(s->name, sizeof s->name, "SYM");
      std::snprintf(s->value, sizeof s->value, "%s", value);
      std::snprintf(s->description, sizeof s->description, "DESC");
      s->modelLibrary = DuplicateString("models.lib");
      if (library) s->sourceLibraryPath = DuplicateString(library);
      return 1;
    };
  };
  SymbolValue logic;
  std::snprintf(logic->name, sizeof logic->name, "U7400");
  std::snprintf(logic->description, sizeof logic->description, "NAND");
  InsertPartSources sources;
  sources.partSymbol = deliver("", "[Symbols]\\x.sym");
  sources.databaseModel = deliver("VAL", nullptr);
  sources.hierarchyBlock = deliver("VAL", nullptr);
  sources.logicSymbol = [&](void*) { return logic.get(); };
  struct Case {
    void (InsertPartModel::*press)(void*);
    int state;
    int button;
    const char* name;
    const char* info;
    const char* source;
    const char* modelLink;
  };
  const Case cases[] = {
      {&InsertPartModel::ChoosePartSymbol, kChoiceLibrary, kKindSymbol, "SYM", "DESC", "[Symbols]\\x.sym",
       "models.lib"},
      {&InsertPartModel::ChooseDatabaseModel, kChoiceDatabase, kKindLibraryModel, "VAL", "DESC",
       "Quorvane model library", ""},
      {&InsertPartModel::ChooseHierarchyBlock, kChoiceHierarchy, kKindUserPart, "VAL", "DESC",
       "Hierarchy schematic block", "models.lib"},
      {&InsertPartModel::ChooseLogicSymbol, kChoiceOther, kKindUserPart, "U7400", "NAND", "Digital U element", ""},
  };
  for (const Case& c : cases) {
    InsertPartModel m(sources);
    m.Open();
    m.EditName("typed");
    (m.*c.press)(nullptr);
    SCOPED_TRACE(c.source);
    EXPECT_EQ(m.State(), c.state);
    EXPECT_EQ(m.KindButton(), c.button);
    EXPECT_EQ(m.Choice().name, c.name);
    EXPECT_EQ(m.Choice().info, c.info);
    EXPECT_EQ(m.Choice().source, c.source);
    EXPECT_EQ(m.Choice().modelLink, c.modelLink);
    EXPECT_TRUE(m.TypedName().empty());  // a button choice clears the typed name
    EXPECT_NE(m.PreviewSymbol(), nullptr);
    ASSERT_TRUE(m.Accept());
    EXPECT_NE(SymbolTableFindByKey(m.Choice().key, c.name), nullptr);
  }
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

}  // namespace
