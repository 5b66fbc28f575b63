/*
 * Runs SpiceLibDoc over a freshly built sample database, from opening a library to the text shown,
 * the hand-off file and the searches. The document keeps its own current library and model, while
 * the index of the open library lies in the global gModelDatabase, so a library has to be opened
 * before a model position means anything. Selecting a model fills shownText and also writes the
 * selection file for other readers. Two tests outside the fixture parse the browser's command line
 * and derive its save folder.
 */
#include "modeldb/browser_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/byte_codec.h"
#include "common/text_lines.h"
#include "modeldb/browser_command_line.h"
#include "modeldb/model_selection_file.h"
#include "tests/common/temp_folder.h"
#include "tests/modeldb/model_db_fixture.h"

namespace {

class BrowserDocumentTest : public qvtest::ModelDbTest {
 protected:
  // The base SetUp has to run first, because temp_ and Folder() are used right after it.
  void SetUp() override {
    qvtest::ModelDbTest::SetUp();
    temp_.Write("project/keep", "");
    // Besides deleting a former file, this call settles the folder that later hand-offs are
    // written to. The test with "no such folder/" uses the same call to make them fail.
    DeleteModelSelectionFile((Folder() + "project/").c_str());
    doc_.databaseFolder = Folder();
    doc_.showStatus = [this](const std::string& text) { status_.push_back(text); };
    ASSERT_TRUE(doc_.OnNewDocument());
  }
  int Library(const std::string& name) const { return FindLibraryByFileName(name); }
  // Opens a library as the tree does and shows one of its models.
  void Show(const std::string& library, const std::string& model) {
    // The library must be open before ModelPosition is asked, as that searches only the open
    // library's index. A failed ASSERT here leaves Show but not the calling test, which then goes
    // on.
    ASSERT_EQ(doc_.OpenLibrary(Library(library), 1), 1);
    ASSERT_EQ(doc_.SelectModel(ModelPosition(model), kHintModelPicked), 1);
  }
  // The shown text starts with an empty line and ends with a line break, so the first and last
  // strings are empty and the last printed line is at size() - 2.
  std::vector<std::string> ShownLines() const { return qv::SplitLines(doc_.shownText); }

  SpiceLibDoc doc_;
  std::vector<std::string> status_;
};

TEST_F(BrowserDocumentTest, ModelTextOfADeviceModel) {
  Show("DIODES", "D4P");
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"",
                                                    "*Quorvane library (ver TEST-1.0): DIODES.MDB",
                                                    "*PART NUMBER: PN-4148",
                                                    "*MODEL NAME:  D4P",
                                                    "*SYMBOL:      D",
                                                    "*SYNTAX:    Dname anode cathode D4P",
                                                    "*EXAMPLE:",
                                                    "*  D1 IN OUT D4P",
                                                    "*  D2 OUT 0 D4P",
                                                    "*",
                                                    "* First comment line.",
                                                    "* Second comment line.",
                                                    "*",
                                                    ".MODEL D4P D (",
                                                    "+   IS=2.52E-09 RS=0.568 N=1.752 BV=100 )",
                                                    ""}));
  // Splitting drops the line ends, so the CR LF pairs can only be seen in the raw text.
  EXPECT_NE(doc_.shownText.find("\r\n"), std::string::npos);
  EXPECT_EQ(doc_.exportModel.index, ModelPosition("D4P"));
  EXPECT_EQ(doc_.exportModel.deviceLetter, "D");
  EXPECT_EQ(doc_.partNumber, "PN-4148");
}

TEST_F(BrowserDocumentTest, ParametersFiveToALineAndNoneWithoutAny) {
  Show("DIODES", "D5P");
  std::vector<std::string> lines = ShownLines();
  // The browser puts five parameters on a line, so all of D5P fits on one. IncludeDatabaseModel
  // breaks the same model after four.
  EXPECT_EQ(lines[lines.size() - 2], "+   IS=1E-14 RS=1 N=1.5 CJO=4E-12 BV=75 )");
  // A model without a part number shows its name; the built-in syntax.
  EXPECT_EQ(lines[2], "*PART NUMBER: D5P");
  EXPECT_EQ(lines[5], "*SYNTAX:      Dname anode knode D5P");
  Show("TRANS", "QSMALL");
  lines = ShownLines();
  // QSMALL has six parameters: five fill the first line, and RE goes to a second one together with
  // the closing parenthesis. That moves the first parameter line to size() - 3.
  EXPECT_EQ(lines[lines.size() - 3], "+   IS=1E-16 BF=100 VAF=50 RB=10 RC=1");
  EXPECT_EQ(lines[lines.size() - 2], "+   RE=0.5 )");
  Show("DIODES", "DNOPAR");
  lines = ShownLines();
  // Without parameters no "+" line is written and the parenthesis closes on the .MODEL line
  // itself.
  EXPECT_EQ(lines[lines.size() - 2], ".MODEL DNOPAR D ( )");
}

TEST_F(BrowserDocumentTest, ProtectedModelShowsNoTextAndCannotBeExported) {
  Show("MACROS", "PAMP");
  const std::vector<std::string> lines = ShownLines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"", "*** PROTECTED MODEL ***", "*** FOR USE BY QUORVANE SIMULATOR ONLY ***", ""}));
  // "E1 OUT" begins a line of PAMP's body, so its absence shows that the body is nowhere in the
  // text, not just missing from the last lines.
  EXPECT_EQ(doc_.shownText.find("E1 OUT"), std::string::npos);
  // An unprotected model puts its index position here; -2 marks a model that is not for export.
  EXPECT_EQ(doc_.exportModel.index, -2);
  // Subcircuit syntax from its pins.
  Show("MACROS", "UAMP");
  EXPECT_EQ(ShownLines()[5], "*SYNTAX:    Xname INP INN OUT UAMP");
  EXPECT_EQ(ShownLines()[ShownLines().size() - 2], ".ENDS UAMP");
}

TEST_F(BrowserDocumentTest, EveryModelShownIsHandedOff) {
  Show("TRANS", "QLINK2");
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(qv::ReadWholeFile(ModelSelectionPath(), &bytes));
  // Two 32-bit integers and two text fields of 128 bytes: 4 + 4 + 128 + 128 = 264. The fields
  // therefore start at 0, 4, 8 and 136.
  ASSERT_EQ(bytes.size(), 264u);
  qv::ByteReader r(bytes);
  EXPECT_EQ(r.I32At(0), Library("TRANS"));
  EXPECT_EQ(r.I32At(4), ModelPosition("QLINK2"));
  EXPECT_EQ(r.FixedTextAt(8, 128), "QLINK2");
  EXPECT_EQ(r.FixedTextAt(136, 128), "TRANS");
  // Protected models too.
  Show("MACROS", "PAMP");
  ASSERT_TRUE(qv::ReadWholeFile(ModelSelectionPath(), &bytes));
  EXPECT_EQ(qv::ByteReader(bytes).FixedTextAt(8, 128), "PAMP");
  EXPECT_TRUE(status_.empty());
}

TEST_F(BrowserDocumentTest, HandOffThatCannotBeWrittenIsToldOnceInTheStatusBar) {
  // The folder does not exist, so each of the three hand-offs below fails.
  DeleteModelSelectionFile((Folder() + "no such folder/").c_str());
  Show("DIODES", "D4P");
  Show("DIODES", "D5P");
  Show("TRANS", "QSMALL");
  // Three failures give a single status text, and no message box interrupts the browsing.
  ASSERT_EQ(status_.size(), 1u);
  EXPECT_NE(status_[0].find("MDBSELMODEL.INF"), std::string::npos);
  EXPECT_TRUE(messages_->Shown().empty());
  // Only the status text is held back after the first time; the write itself still reports its
  // failure to the caller.
  EXPECT_EQ(WriteModelSelection(0, 0, "X", "Y"), -1);
}

TEST_F(BrowserDocumentTest, HeadingDoesNotBecomeTheHandedOffLibrary) {
  const int trans = Library("TRANS");
  ASSERT_EQ(doc_.OpenLibrary(trans, 1), 1);
  // The tree's heading "Analog" (and the root, entry 0, a heading as well).
  const int heading = Library("MACROS") - 1;
  ASSERT_TRUE(gModelDatabase.libraries[heading].libraryName.empty());
  // The document answers 1 for a heading, where OpenDatabaseLibrary answers 2. It must not take
  // the heading as its current library, or the next hand-off would carry an entry without a
  // library name.
  EXPECT_EQ(doc_.OpenLibrary(heading, 1), 1);
  EXPECT_EQ(doc_.OpenLibrary(0, 1), 1);
  EXPECT_EQ(doc_.currentLibrary, trans);
  EXPECT_EQ(doc_.modelCount, 3);
  // Position 0 is still read from TRANS, and the record below has to name TRANS as well.
  ASSERT_EQ(doc_.SelectModel(0, kHintModelPicked), 1);
  ModelSelectionRecord record;
  ASSERT_EQ(ReadModelSelectionFile(&record), 1);
  EXPECT_EQ(record.libraryPosition, trans);
  EXPECT_STREQ(record.libraryBaseName, "TRANS");
}

TEST_F(BrowserDocumentTest, LibraryThatCannotBeOpenedLeavesTheFormerOne) {
  const int trans = Library("TRANS");
  ASSERT_EQ(doc_.OpenLibrary(trans, 1), 1);
  // The library index is removed while TRANS is open, so the failure comes when the document
  // already has something to lose.
  std::remove((Folder() + "DIODES.MDX").c_str());
  EXPECT_EQ(doc_.OpenLibrary(Library("DIODES"), 1), 0);
  EXPECT_EQ(messages_->LastText(), "Cannot open model database index file:\n" + Folder() + "DIODES.MDX");
  EXPECT_EQ(messages_->Shown()[0].caption, "Model Database");
  // Library and model count must stay together: a new library with the old count would let rows
  // point past its index.
  EXPECT_EQ(doc_.currentLibrary, trans);
  EXPECT_EQ(doc_.modelCount, 3);
  EXPECT_EQ(doc_.OpenLibrary(99, 1), 0);
}

TEST_F(BrowserDocumentTest, ListRowsSkipUnlistedModels) {
  ASSERT_EQ(doc_.OpenLibrary(Library("DIODES"), 1), 1);
  // Position 3 is the unlisted DHIDDEN. List rows and index positions part from there on, so row 3
  // stands for position 4, which is DSTAR.
  EXPECT_EQ(doc_.ListedModels(), (std::vector<int>{0, 1, 2, 4}));
  doc_.PickListRow(3);
  EXPECT_EQ(doc_.modelName, "DSTAR");
  EXPECT_EQ(DeviceColumnText(gModelDatabase.models[0]), "D  (D)");
}

TEST_F(BrowserDocumentTest, FindAndFindNextAcrossLibraries) {
  // The search ignores case and accepts a part of the name, so "q" meets QSMALL, QSECRET and
  // QLINK2 in index order, all in TRANS.
  doc_.find.text = "q";
  doc_.FindModelInLibraries();
  EXPECT_EQ(doc_.modelName, "QSMALL");
  doc_.OnFindNextModel();
  EXPECT_EQ(doc_.modelName, "QSECRET");
  doc_.OnFindNextModel();
  EXPECT_EQ(doc_.modelName, "QLINK2");
  // After the last match: not found, and the next Find Next starts again in
  // the last hit's library.
  doc_.OnFindNextModel();
  EXPECT_EQ(messages_->LastText(), "q not found");
  EXPECT_EQ(doc_.modelName, "QLINK2");
  doc_.OnFindNextModel();
  EXPECT_EQ(doc_.modelName, "QSMALL");

  // Exact, by part number, and with no field to match.
  doc_.find = FindState();
  // A fresh FindState searches part numbers and model names. With exactMatch the whole field must
  // agree, though still without regard to case.
  doc_.find.text = "pn-4148";
  doc_.find.exactMatch = true;
  doc_.FindModelInLibraries();
  EXPECT_EQ(doc_.modelName, "D4P");
  doc_.find.text = "Unity";
  doc_.find.exactMatch = false;
  doc_.find.partNumber = doc_.find.modelName = false;
  doc_.find.description = true;
  doc_.FindModelInLibraries();
  EXPECT_EQ(doc_.modelName, "UAMP");
  // Now all three fields are off, so no model can match and the search ends with the not found
  // message, even for a text that was just found.
  doc_.find.description = false;
  messages_->Clear();
  doc_.FindModelInLibraries();
  EXPECT_EQ(messages_->LastText(), "Unity not found");
}

TEST_F(BrowserDocumentTest, SameIndexInAnotherLibraryIsShown) {
  Show("DIODES", "D4P");
  doc_.find.text = "QSMALL";
  doc_.find.exactMatch = true;
  // D4P and QSMALL both have position 0 in their own libraries. A test for "already shown" that
  // compared the position alone would keep D4P on screen, so the library has to count too.
  ASSERT_EQ(ModelPosition("D4P"), 0);
  doc_.FindModelInLibraries();
  EXPECT_EQ(doc_.modelName, "QSMALL");
  EXPECT_EQ(doc_.currentModel, 0);
}

TEST_F(BrowserDocumentTest, FindAllCollectsResultsOfEveryLibrary) {
  struct Recorder : BrowserView {
    std::vector<int> hints;
    void OnDocumentUpdate(int hint) override { hints.push_back(hint); }
  } recorder;
  doc_.AddView(&recorder);
  doc_.find.text = "P";
  doc_.FindAllModels();
  ASSERT_EQ(doc_.resultCount, 5);  // D4P, D5P, DNOPAR, UAMP, PAMP
  EXPECT_EQ(doc_.results[4].entry.modelName, "PAMP");
  // One update for the whole search, sent to the view with the results hint, and not one for each
  // library or match.
  EXPECT_EQ(recorder.hints, std::vector<int>{kHintFindAllResults});
  // After Find All the list holds results, so the row picks from results and not from
  // ListedModels(). Row 4 is PAMP, and picking it also opens its library.
  doc_.PickListRow(4);
  EXPECT_EQ(doc_.modelName, "PAMP");
  EXPECT_EQ(doc_.currentLibrary, Library("MACROS"));
  // The recorder is a local of this test while doc_ lives on in the fixture, so it has to be taken
  // out before it goes out of scope.
  doc_.RemoveView(&recorder);
}

// The cases fix these rules: switches ignore case, a save path gets a trailing slash if it has
// none, -savepath without a value is ignored, the first argument that is not a switch is the start
// file, and later names and unknown switches are dropped.
TEST(BrowserCommandLine, Switches) {
  struct Case {
    std::vector<std::string> args;
    bool max;
    std::string save, file;
  } cases[] = {
      {{}, false, "", ""},
      {{"-na"}, false, "", ""},
      {{"-SHOWMAX", "-savepath", "/p/proj dir/"}, true, "/p/proj dir/", ""},
      {{"-savepath", "/p/proj"}, false, "/p/proj/", ""},
      {{"-savepath"}, false, "", ""},
      {{"lib.txt", "other.txt", "-x"}, false, "", "lib.txt"},
  };
  for (const Case& c : cases) {
    const BrowserCommandLine line = ParseBrowserCommandLine(c.args);
    EXPECT_EQ(line.showMaximised, c.max);
    EXPECT_EQ(line.savePath, c.save);
    EXPECT_EQ(line.startFile, c.file);
  }
}

// Without -savepath the hand-off file goes to the user's data folder (made
// when missing), never the program's folder, which an installed suite does
// not let the user write.
TEST(BrowserCommandLine, SaveFolderIsTheSavePathElseTheUsersDataFolder) {
  qvtest::TempFolder temp;
  {
    qvtest::ScopedEnv data("XDG_DATA_HOME", temp.path() + "/data");
    EXPECT_EQ(BrowserSaveFolder(ParseBrowserCommandLine({"-savepath", "/p/proj"})), "/p/proj/");
    const std::string folder = BrowserSaveFolder(ParseBrowserCommandLine({}));
    EXPECT_EQ(folder, temp.path() + "/data/quorvane/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
  }
  // With no XDG_DATA_HOME the folder is derived from HOME, as .local/share/quorvane/ below it. A
  // start file on the command line does not change that.
  qvtest::ScopedEnv data("XDG_DATA_HOME", nullptr);
  qvtest::ScopedEnv home("HOME", temp.path() + "/home");
  EXPECT_EQ(BrowserSaveFolder(ParseBrowserCommandLine({"model.txt"})), temp.path() + "/home/.local/share/quorvane/");
}

// The file on the command line is not read: it names the document, its
// title and the file Save writes; a new document forgets it.
TEST_F(BrowserDocumentTest, StartFileNamesTheDocument) {
  doc_.OnOpenDocument("/p/proj dir/models.lib");
  EXPECT_EQ(doc_.pathName, "/p/proj dir/models.lib");
  EXPECT_EQ(doc_.title, "models.lib");
  EXPECT_EQ(doc_.savePath, "/p/proj dir/models.lib");
  EXPECT_EQ(doc_.shownText, "");
  ASSERT_TRUE(doc_.OnNewDocument());
  EXPECT_EQ(doc_.title, "");
  EXPECT_EQ(doc_.savePath, "");
}

}  // namespace
