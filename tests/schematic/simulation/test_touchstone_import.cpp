// Touchstone two-port import: the reading rules, the model block's layout,
// the user part written for it, and the file name made from the data file.
#include "schematic/simulation/touchstone_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/message_log.h"
#include "modeldb/model_database_folder.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/user_part_file.h"
#include "tests/common/golden_file.h"
#include "tests/schematic/simulation/compile_fixture.h"
#include "tests/schematic/simulation/saving_user_part_editor.h"

namespace {

class TouchstoneImportTest : public CompileFixture {
 protected:
  void TearDown() override {
    gModelDatabaseFolder.clear();
    CompileFixture::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Fixture() { return std::string(QV_TEST_DATA_DIR) + "/schematic/touchstone/amp.s2p"; }
};

// The S21 table of a read file: the lines between its source and its "*".
std::string S21Table(const TouchstoneData& data) {
  const std::string block = SParameterSubcktText(data, "T");
  const std::size_t start = block.find("* FREQ  MAG  PHASE\n", block.find("E21 "));
  return block.substr(start + 19, block.find("*\n", start + 19) - start - 19);
}

TEST_F(TouchstoneImportTest, FixtureGivesTheModelBlockLayout) {
  qv::ScopedMessageLog log;
  TouchstoneData data = ReadTouchstoneImportFile(Fixture());
  EXPECT_TRUE(log.Texts().empty());
  ASSERT_EQ(data.points.size(), 4u);
  const std::string golden = std::string(QV_TEST_DATA_DIR) + "/schematic/touchstone/amp.sub";
  const std::string text = SParameterSubcktText(data, SParameterModelName(Fixture()));
  qvtest::ExpectGoldenText(golden, text);
  // The layout the engine reads: header, port resistors, then four tables.
  EXPECT_EQ(text.rfind("\n.SUBCKT amp p1a p1b p2a p2b\nR1N p1a 5 -50\nR1P 5 7 100\nR2N p2a 4 -50\nR2P 4 6 100\n* S11\n"
                       "E11 7 9 FREQ {V(5,p1b)}= SPARAM\n* FREQ  MAG  PHASE\n+ 1.00000000E+09  0.95  -28\n",
                       0),
            0u);
  EXPECT_NE(text.find("* S21\nE21 6 8 FREQ {V(5,p2b)}= SPARAM\n* FREQ  MAG  PHASE\n+ 1.00000000E+09  4.8  158\n"),
            std::string::npos);
  EXPECT_NE(text.find("+ 4.00000000E+09  0.49  -45\n*\n.ENDS\n\n"), std::string::npos);
}

TEST_F(TouchstoneImportTest, ImportedUserPartCarriesTheBlockAndSymbol) {
  TouchstoneData data = ReadTouchstoneImportFile(Fixture());
  SymbolRecord* symbol = CustomSymbol(kSParamSymbolName, {{-40, -20}, {-40, 20}, {40, -20}, {40, 20}});
  UserPart part;
  SetupSParameterUserPart(data, Fixture(), Folder(), *symbol, &part);
  EXPECT_EQ(part.path, Folder() + "/amp.s2p.QVP");
  ASSERT_TRUE(WriteUserPartFile(part));

  UserPart back;
  ASSERT_TRUE(ReadUserPartFile(part.path, UserPartPaths::kAsWritten, &back));
  EXPECT_EQ(back.partNumber, "amp");
  EXPECT_EQ(back.modelName, "amp");
  EXPECT_EQ(back.symbolName, "XSPARAM2P");
  EXPECT_EQ(back.spiceDevice, "X");
  EXPECT_TRUE(back.embedded);
  EXPECT_EQ(back.symbol->pinCount, 4);
  // The model text as the netlist gets it: the block, CR LF line ends.
  std::string block;
  for (char c : SParameterSubcktText(data, "amp")) {
    if (c == '\n') block += '\r';
    block += c;
  }
  // The writer may drop the block's trailing empty lines.
  EXPECT_NE(block.find(back.modelText), std::string::npos) << back.modelText;
  EXPECT_NE(back.modelText.find(".SUBCKT amp p1a p1b p2a p2b\r\nR1N p1a 5 -50\r\n"), std::string::npos);
}

TEST_F(TouchstoneImportTest, ReadingRules) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    std::vector<std::string> boxes;
    std::size_t points;
    const char* s21;  // the S21 table, when points were read
  };
  const std::string header = "! header\n";
  const std::vector<Case> cases = {
      {"db ghz", "a.S2P", "# GHZ S DB R 50\n1.5 0 0 20 90 0 0 0 0\n", {}, 1, "+ 1.50000000E+09  10  90\n"},
      {"ri",
       "a.s2p",
       "# HZ S RI R 50\n1 0 0 0 1 0 0 0 0\n2 0 0 0 0 0 0 0 0\n",
       {},
       2,
       "+ 1.00000000E+00  1  90\n+ 2.00000000E+00  0  0\n"},
      {"unit word other than k/M/G",
       "a.s2p",
       "# THZ S MA R 50\n7 0 0 1 0 0 0 0 0\n",
       {},
       1,
       "+ 7.00000000E+00  1  0\n"},
      {"short line ends",
       "a.s2p",
       "# MHZ S MA R 50\n1 0 0 1 0 0 0 0 0\n2 0 0 1 0 0 0 0\n3 0 0 1 0 0 0 0 0\n",
       {},
       1,
       "+ 1.00000000E+06  1  0\n"},
      {"commas after the first line",
       "a.s2p",
       "# KHZ S MA R 50\n1 0 0 1 0 0 0 0 0\n2,0,0,1,0,0,0,0,0 ! c\n",
       {},
       2,
       "+ 1.00000000E+03  1  0\n+ 2.00000000E+03  1  0\n"},
      {"commas on the first line",
       "a.s2p",
       "# KHZ S MA R 50\n1,0,0,1,0,0,0,0,0\n",
       {"No s-parameter data found in Touchstone file:\n"},
       0,
       nullptr},
      {"no option line",
       "a.s2p",
       "1 0 0 1 0 0 0 0 0\n",
       {"Unknown s-parameters data format in Touchstone file:\n"},
       0,
       nullptr},
      {"unit joined to #",
       "a.s2p",
       "#GHZ S DB R 50\n1 0 0 1 0 0 0 0 0\n",
       {"Unknown s-parameters data format in Touchstone file:\n"},
       0,
       nullptr},
      {"three ports",
       "a.s3p",
       "# GHZ S DB R 50\n",
       {"Not supported s-parameter number of ports for Touchstone file:\n"},
       0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.file, header + c.text);
    std::vector<std::string> boxes;
    for (const std::string& b : c.boxes) boxes.push_back(b + path);
    qv::ScopedMessageLog log;
    TouchstoneData data = ReadTouchstoneImportFile(path);
    EXPECT_EQ(log.Texts(), boxes);
    EXPECT_EQ(data.points.size(), c.points);
    if (c.s21) {
      EXPECT_EQ(S21Table(data), c.s21);
    }
  }
}

TEST_F(TouchstoneImportTest, ReadingStopsAfterTheMostPoints) {
  std::string text = "# HZ S MA R 50\n";
  for (int i = 0; i < 9000; ++i) text += std::to_string(i + 1) + " 0 0 1 0 0 0 0 0\n";
  TouchstoneData data = ReadTouchstoneImportFile(Write("big.s2p", text));
  ASSERT_EQ(data.points.size(), 8000u);
  EXPECT_EQ(data.points.back().frequency, 8000);
}

// The name becomes one SPICE word and a file name that stays in the parts
// folder, whatever the data file was called.
TEST_F(TouchstoneImportTest, PartFileNameIsSafeAndInsideThePartsFolder) {
  const char* cases[][3] = {
      {"/data/amp.s2p", "amp", "/parts/amp.s2p.QVP"},
      {"/data/my amp.s2p", "my", "/parts/my.s2p.QVP"},
      {"/data/a;b$(c).S2P", "a_b__c_", "/parts/a_b__c_.S2P.QVP"},
      {"/data/..s2p", "_", "/parts/_.s2p.QVP"},
      {"C:\\x\\..\\..\\y.s2p", nullptr, nullptr},
      {"/data/0123456789012345678901234567890123456789012345678901234567890123456789.s2p",
       "012345678901234567890123456789012345678901234567890123456789012", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    const std::string name = SParameterModelName(c[0]);
    const std::string path = SParameterPartPath(c[0], "/parts");
    if (c[1]) {
      EXPECT_EQ(name, c[1]);
    }
    if (c[2]) {
      EXPECT_EQ(path, c[2]);
    }
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"),
              std::string::npos);
    EXPECT_EQ(path.rfind("/parts/", 0), 0u);
    EXPECT_EQ(path.find('/', 7), std::string::npos);
    EXPECT_EQ(path.find(".."), std::string::npos);
  }
  // Without a parts folder the part goes beside the data file.
  EXPECT_EQ(SParameterPartPath("/data/amp.s2p", ""), "/data/amp.s2p.QVP");
}

// The command takes the two-port symbol from the model database's symbol
// library: the delivered one holds it, so the editor opens on the part with
// it and the import is reported once the user saved it there (a cancel ends
// the command without a word); a library without it stops the command
// before the editor.
TEST_F(TouchstoneImportTest, CommandWritesThePartWithTheDatabaseSymbol) {
  struct Case {
    const char* name;
    bool deliveredLibrary;
    bool saved;  // the user saves the part in the editor
    std::vector<std::string> boxes;
  };
  const std::string partPath = Folder() + "/amp.s2p.QVP";
  const std::vector<Case> cases = {
      {"delivered library", true, true, {"S-parameters file successfully imported as user part:\n" + partPath}},
      {"editor cancelled", true, false, {}},
      {"library without the symbol", false, true, {"Cannot find s parameter part symbol XSPARAM2P"}},
  };
  const std::string data = Fixture();
  FileDialogRunner previous = SetFileDialogRunner([data](void*, const FileDialogRequest&) {
    FileDialogResult r;
    r.outcome = FileDialogResult::kChosen;
    r.path = data;
    return r;
  });
  // The library comes with the model database, not with the programs: a
  // program folder without it changes nothing.
  const std::string program = Folder() + "/program/";
  std::filesystem::create_directories(program);
  std::snprintf(Session().gProgramFolder, sizeof Session().gProgramFolder, "%s", program.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The delivered database, or one whose library lacks the symbol.
    gModelDatabaseFolder.clear();
    if (!c.deliveredLibrary) {
      std::filesystem::create_directories(Folder() + "/database");
      Write("database/QUINTABE.SYM",
            "[D  ;Diode]\nR[-24,-8,24,8]\nD[\nM(-8,0);V(8,0)\n]\nNP[2]\n"
            "P[2,-24,0,-8]\nP[4,24,0,8]\n.END\n");
      gModelDatabaseFolder = Folder() + "/database";
    }
    std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s", Folder().c_str());
    std::filesystem::remove(partPath);
    const std::string libraryBefore = Session().gSymbolLibrary.fullPath;
    qv::ScopedMessageLog log;
    int edits = 0;
    ImportSParameterFile(nullptr, [&](void* owner, UserPart* part, const SymbolRecord* symbol) {
      ++edits;
      EXPECT_NE(symbol, nullptr);
      return c.saved ? qvtest::SaveUserPartAsPrepared(owner, part, symbol) : 0;
    });
    EXPECT_EQ(log.Texts(), c.boxes);
    EXPECT_EQ(edits, c.deliveredLibrary ? 1 : 0);
    // The library that was current before the import is current again.
    EXPECT_EQ(Session().gSymbolLibrary.fullPath, libraryBefore);
    // The database folder belongs to the installation: its library's index
    // stays in memory.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/database/QUINTABE.IDX"));
    if (!c.deliveredLibrary || !c.saved) {
      EXPECT_FALSE(std::filesystem::exists(partPath));
      continue;
    }
    UserPart part;
    ASSERT_TRUE(ReadUserPartFile(partPath, UserPartPaths::kAsWritten, &part));
    EXPECT_EQ(part.symbolName, "XSPARAM2P");
    EXPECT_EQ(part.modelName, "amp");
    ASSERT_TRUE(part.embedded);
    // One pin for each node of the subcircuit line: port 1 on the left, port
    // 2 on the right, the plus pin of each above its minus pin.
    const SymbolRecord* symbol = part.symbol.get();
    ASSERT_EQ(symbol->pinCount, 4);
    const int sides[4] = {2, 2, 4, 4};
    for (int n = 0; n < 4; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(symbol->pins[n].side, sides[n]);
      EXPECT_EQ(symbol->pins[n].x, n < 2 ? -40 : 40);
      EXPECT_EQ(symbol->pins[n].y, n % 2 == 0 ? -16 : 16);
    }
    EXPECT_NE(part.modelText.find(".SUBCKT amp p1a p1b p2a p2b\r\n"), std::string::npos);
  }
  SetFileDialogRunner(previous);
}

}  // namespace
