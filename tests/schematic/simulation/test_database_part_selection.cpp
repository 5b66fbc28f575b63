// Choosing a part from the model library database in the schematic editor,
// and the hand-off from the model database browser: the browser's document
// shows a model, and the editor's next selection opens on it.
#include "schematic/simulation/database_part_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "common/program_start.h"
#include "modeldb/browser_document.h"
#include "modeldb/model_database.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_database_set.h"
#include "modeldb/model_scramble.h"
#include "modeldb/model_source.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/simulation/database_models.h"
#include "schematic/simulation/model_selection.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

class DatabasePartSelection : public SchematicFixture {
 protected:
  void SetUp() override {
    SchematicFixture::SetUp();
    SetModelScrambleText(kDefaultModelScrambleText);
    std::string error;
    ASSERT_TRUE(BuildModelDatabase(std::string(QV_TEST_DATA_DIR) + "/modeldb/sample/sample.txt", db_.path() + "/",
                                   &error))
        << error;
    gModelDatabaseFolder = db_.path();
    SetProtectedBannerMode(0);
    ClearModelDatabaseState();
    project_.Write("keep", "");
    DeleteModelSelectionFile((project_.path() + "/").c_str());
    SymbolInit(&symbol_);
    SetModelSelectDialogRunner(nullptr);
  }
  void TearDown() override {
    SymbolClear(&symbol_);
    ResetModelSelectionState();  // frees the preview symbol
    SetModelSelectDialogRunner(nullptr);
    gModelDatabaseFolder.clear();
    ClearModelDatabaseState();
    // The library a test opened, and the default one the selection gives
    // back (kept open for the next use), own their indexes and symbols.
    ReleaseSymbolLibraries();
    SchematicFixture::TearDown();
  }
  int AllModelsRow(const std::string& name) const {
    const auto& rows = Session().gModelSelection.modelRows;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == name) return static_cast<int>(i);
    return -1;
  }

  qvtest::TempFolder db_;
  qvtest::TempFolder project_;
  qvtest::TempFolder suite_;
  SymbolRecord symbol_{};
};

bool OpenSymbolLibraryForTest(const std::string& path) {
  CloseSymbolLibrary();
  SetSymbolLibraryPath(path.c_str(), nullptr);
  return OpenSymbolLibrary() == 1;
}

// The dialog of a test: what the user does, as a function of the state.
std::function<int()> gUser;
int ScriptedDialog(void*) {
  InitModelSelectDialog();
  return gUser ? gUser() : 0;
}

TEST_F(DatabasePartSelection, ModelShownInTheBrowserIsPreselectedAndTaken) {
  // The browser, started on the project's folder, shows QLINK2.
  SpiceLibDoc browser;
  browser.databaseFolder = db_.path() + "/";
  ASSERT_TRUE(browser.OnNewDocument());
  ASSERT_EQ(browser.OpenLibrary(FindLibraryByFileName("TRANS"), 1), 1);
  ASSERT_EQ(browser.SelectModel(2, kHintModelPicked), 1);
  ASSERT_EQ(browser.modelName, "QLINK2");
  ClearModelDatabaseState();

  // The editor's next selection opens on it; OK takes its symbol.
  SetModelSelectDialogRunner(ScriptedDialog);
  std::string preselected;
  gUser = [&] {
    preselected = Session().gModelSelection.shownModelName;
    return 1;
  };
  ASSERT_EQ(SelectDatabaseModel(nullptr, &symbol_), 1) << messages_->LastText();
  EXPECT_EQ(preselected, "QLINK2");
  EXPECT_STREQ(symbol_.name, "QNPN");
  EXPECT_STREQ(symbol_.value, "QLINK2");
  EXPECT_STREQ(symbol_.description, "Linked with its position");
  EXPECT_STREQ(symbol_.sourceLibraryPath, "TRANS");
  EXPECT_EQ(symbol_.modelLinkKind, 2);
  // Link form 2 carries the model's position.
  EXPECT_STREQ(symbol_.modelLibrary, "TRANS QLINK2   2");
  // The hand-off is used once.
  EXPECT_EQ(ReadModelSelection(), -1);
}

TEST_F(DatabasePartSelection, HandOffOfAModelNoLongerThereIsIgnored) {
  ASSERT_EQ(EnsureMainIndex(db_.path() + "/"), 1);
  ASSERT_GT(ReadAllModelsIndex(db_.path() + "/"), 0);
  const int trans = FindLibraryByFileName("TRANS");
  for (const auto& [position, name] : std::vector<std::pair<int, const char*>>{{0, "QLINK2"}, {99, "QSMALL"}, {-1, "QSMALL"}}) {
    ASSERT_EQ(WriteModelSelection(trans, position, name, "TRANS"), 0);
    EXPECT_EQ(ReadModelSelection(), -1) << name;
    EXPECT_EQ(ReadModelSelection(), -1);
  }
  ASSERT_EQ(WriteModelSelection(trans, 0, "QSMALL", "TRANS"), 0);
  EXPECT_EQ(ReadModelSelection(), 3);
}

TEST_F(DatabasePartSelection, CategoriesLibrariesAndFind) {
  ASSERT_EQ(EnsureMainIndex(db_.path() + "/"), 1);
  ASSERT_EQ(ReadAllModelsIndex(db_.path() + "/"), 9);
  ASSERT_TRUE(OpenSymbolLibraryForTest(ModelDatabaseSetFolder(db_.path()) + "TESTDB.SYM"));
  InitModelSelectDialog();
  ASSERT_EQ(Session().gModelSelection.categories.size(), 3u);
  EXPECT_EQ(Session().gModelSelection.categories[1].description, "Semiconductors");
  EXPECT_EQ(Session().gModelSelection.modelRows.size(), 9u);
  OnModelCategorySelected(1);
  ASSERT_EQ(Session().gModelSelection.libraries.size(), 2u);
  EXPECT_EQ(Session().gModelSelection.libraries[0].description, "Test diodes");
  EXPECT_EQ(Session().gModelSelection.libraries[1].description, " -Test transistors");
  // The diodes without DHIDDEN (unlisted) and DSTAR (no symbol).
  EXPECT_EQ(Session().gModelSelection.modelRows, (std::vector<std::string>{"D4P", "D5P", "DNOPAR"}));
  ASSERT_EQ(TakeSelectedModelRow(1), 1);
  EXPECT_EQ(Session().gModelSelection.shownModelName, "D5P");
  EXPECT_EQ(Session().gModelSelection.deviceText, "D  (D)");
  // A find goes back to ALL MODELS; Find Exact wants the whole name.
  ASSERT_EQ(FindModelByName("d5", 0), 1);
  EXPECT_EQ(Session().gModelSelection.categoryRow, 0);
  EXPECT_EQ(Session().gModelSelection.shownModelName, "D5P");
  EXPECT_EQ(FindModelByName("D5", 1), 0);
  EXPECT_EQ(messages_->LastText(), "D5 not found");
  ASSERT_EQ(FindModelByName("Q", 0), 1);
  EXPECT_EQ(Session().gModelSelection.shownModelName, "QSMALL");
  ASSERT_EQ(FindModelByName("Q", -1), 1);
  EXPECT_EQ(Session().gModelSelection.shownModelName, "QSECRET");
  ASSERT_EQ(FindModelByName("Q", -1), 1);
  EXPECT_EQ(Session().gModelSelection.shownModelName, "QLINK2");
  EXPECT_EQ(FindModelByName("Q", -1), 0);
  ASSERT_EQ(FindModelByName("Q", -1), 1);
  EXPECT_EQ(Session().gModelSelection.shownModelName, "QSMALL");
  // A subcircuit with the pin-name flag shows its own pin names.
  ASSERT_EQ(FindModelByName("UAMP", 1), 1);
  ASSERT_NE(Session().gModelSelection.symbol, nullptr);
  EXPECT_STREQ(Session().gModelSelection.symbol->pins[0].name, "INP");
  EXPECT_STREQ(Session().gModelSelection.symbol->pins[2].name, "OUT");
}

TEST_F(DatabasePartSelection, TypedNameLinksTheModelItNamesOrIsRefused) {
  ASSERT_EQ(EnsureMainIndex(db_.path() + "/"), 1);
  ASSERT_EQ(ReadAllModelsIndex(db_.path() + "/"), 9);
  ASSERT_TRUE(OpenSymbolLibraryForTest(ModelDatabaseSetFolder(db_.path()) + "TESTDB.SYM"));
  InitModelSelectDialog();
  ASSERT_EQ(TakeSelectedModelRow(AllModelsRow("D4P")), 1);
  // Typing another model's name: OK takes that model, with its own symbol
  // and description, not D4P's.
  OnModelNameEdited("uamp, more");
  EXPECT_EQ(Session().gModelSelection.modelName, "UAMP");
  ASSERT_EQ(TakeSelectedModel(&symbol_), 1);
  EXPECT_STREQ(symbol_.value, "UAMP");
  EXPECT_STREQ(symbol_.name, "AMP3");
  EXPECT_STREQ(symbol_.description, "Unity amplifier");
  EXPECT_STREQ(symbol_.modelLibrary, "MACROS UAMP");
  // A prefix that names no model is refused.
  OnModelNameEdited("D5");
  EXPECT_EQ(TakeSelectedModel(&symbol_), 0);
  EXPECT_EQ(messages_->LastText(), "D5 not found");
  EXPECT_EQ(Session().gModelSelection.symbolPosition, -1);
}

TEST_F(DatabasePartSelection, NothingShownIsNoModel) {
  ASSERT_EQ(EnsureMainIndex(db_.path() + "/"), 1);
  ASSERT_GT(ReadAllModelsIndex(db_.path() + "/"), 0);
  InitModelSelectDialog();
  Session().gModelSelection.modelName.clear();
  EXPECT_EQ(TakeSelectedModel(&symbol_), 0);
  EXPECT_EQ(messages_->LastText(), "No model selected");
}

TEST_F(DatabasePartSelection, NetlistTextOfALinkedModel) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // The program folder holds no database: the suite's database is read.
  EXPECT_EQ(IncludeDatabaseModel("/nonexistent/bin/", "D", "D4P", "DIODES", -1, f, 0), 1);
  EXPECT_EQ(IncludeDatabaseModel("", "X", "PAMP", "MACROS", -1, f, 0), 1);
  std::rewind(f);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
  std::fclose(f);
  EXPECT_NE(text.find(".MODEL D4P D (\n+   IS=2.52E-09 RS=0.568 N=1.752 BV=100 )\n"), std::string::npos) << text;
  EXPECT_NE(text.find("*** PROTECTED MODEL FOR USE BY QUORVANE SIMULATOR ONLY ***"), std::string::npos);
  EXPECT_EQ(text.find("GAIN"), std::string::npos);
}

TEST_F(DatabasePartSelection, BrowserStartsOnTheSchematicFolder) {
  qv::ScopedRecordingStarter starter;
  std::snprintf(Doc().gSchematicFolder, sizeof Doc().gSchematicFolder, "%s/", project_.path().c_str());
  EXPECT_GE(StartModelDatabaseProgram(), 32);
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].program, "quintabe");
  EXPECT_EQ(starter->Calls()[0].argv,
            (std::vector<std::string>{starter->Calls()[0].argv[0], "-showmax", "-savepath", project_.path() + "/"}));
  starter->SetAnswer(false, 2);
  EXPECT_EQ(StartModelDatabaseProgram(), 2);
  EXPECT_EQ(messages_->LastText().rfind("Command: quintabed.exe -savepath", 0), 0u);
  Doc().gSchematicFolder[0] = '\0';
}

// The suite's op-amps take the OPAMP5 symbol, whose body marks its inputs
// itself and has no room for the subcircuit's pin names: placed, they show
// none (IN+, IN-, V+, V- and OUT were drawn over one another inside it).
TEST_F(DatabasePartSelection, TheSuitesOpAmpsShowNoPinNamesInsideTheirSmallSymbol) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/resources/models"))
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), suite_.path() + "/" + entry.path().filename().string());
  gModelDatabaseFolder = suite_.path();
  ClearModelDatabaseState();
  for (const char* name : {"UA741", "LM358", "TL072", "OPAMP5"}) {
    SCOPED_TRACE(name);
    SymbolRecord symbol{};
    SymbolInit(&symbol);
    ASSERT_EQ(TakeDatabaseModelNamed(name, &symbol), 1);
    EXPECT_STREQ(symbol.name, "OPAMP5");
    ASSERT_EQ(symbol.pinCount, 5);
    for (int i = 0; i < symbol.pinCount; ++i) EXPECT_EQ(symbol.pins[i].name[0], '\0') << "pin " << i + 1;
    SymbolClear(&symbol);
  }
}

}  // namespace
