// SPICE model files as vendors deliver them (indented, lower case, '+'
// continuation lines, nested subcircuits, comment blocks) read into the
// import's list of definitions, and a chosen definition made a user part
// file; the model definitions file that names each ".MODEL" type's element.
#include "schematic/simulation/model_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/text_lines.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/user_part_file.h"
#include "schematic/simulation/model_utilities.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/simulation/saving_user_part_editor.h"

namespace {

const std::string kFixtures = std::string(QV_TEST_DATA_DIR) + "/schematic/model_import/";
const std::string kVendorDiscretes = std::string(QV_TEST_DATA_DIR) + "/common/models/vendor_discretes.lib";

std::vector<std::string> Lines(const std::string& text) { return qv::SplitLines(text); }

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  qv::ReadTextLines(path, lines);
  return lines;
}

// Gives the node names in pin order, so that one comparison covers the names, their order and
// their number.
std::vector<std::string> Nodes(const ImportDefinition& d) {
  std::vector<std::string> nodes;
  for (const ImportPin& p : d.pins) nodes.push_back(p.node);
  return nodes;
}

std::vector<std::string> Texts(const qv::ScriptedMessageUi& ui) {
  std::vector<std::string> texts;
  for (const qv::BoxRequest& r : ui.Shown()) texts.push_back(r.text);
  return texts;
}

// The delivered definitions file, read afresh for each test.
class ModelImportTest : public ::testing::Test {
 protected:
  // The reset comes first because loaded rows outlive a test, and one test here loads from a
  // folder of its own. The program folder is emptied before loading for the same reason: the path
  // of the definitions file depends on it.
  void SetUp() override {
    ResetModelDefinitions();
    Session().gProgramFolder[0] = '\0';
    ASSERT_EQ(LoadModelDefinitions(), 1) << ModelDefinitionsPath();
  }
  void TearDown() override {
    ResetModelDefinitions();
    // The default library the symbol choice opens.
    ReleaseSymbolLibraries();
  }

  // Checks the scan's return value, which is the number of definitions, or -1 for a file that is
  // refused or declined. A wrong number does not stop the test here, so callers assert the size
  // before they index the list.
  std::vector<ImportDefinition> Scan(const std::vector<std::string>& lines, int expected) {
    std::vector<ImportDefinition> d;
    EXPECT_EQ(ScanModelFileDefinitions(lines, &d), expected);
    return d;
  }

  // As members, these two are built before SetUp and destroyed after TearDown, so both can use the
  // session state and the message boxes are answered by script throughout.
  ScopedSchematicState state_;
  qv::ScopedScriptedMessages ui_;
};

TEST_F(ModelImportTest, DefinitionsFileRowsAndLookups) {
  std::string device;
  // The lookup ignores case and returns the row's model number. A type that is not found gives -1
  // and also empties the device text, so nothing is left over from the lookup before.
  EXPECT_EQ(LookupModelDefinition("npn", &device), 2);
  EXPECT_EQ(device, "NPN_BJT");
  EXPECT_EQ(LookupModelDefinition("VDMOS", &device), 4);
  EXPECT_EQ(LookupModelDefinition("XYZDEVICE", &device), -1) << "unknown is not the subcircuit's 0";
  EXPECT_EQ(device, "");

  // Only rows between [MODEL] and the next section header count, which leaves out the complete D
  // row above and the PNP row below. The D row inside is one field short of the nine needed. In
  // the NPN row field 6 is 1 and field 7 is 3, so field 6 is raised to 3 + 1 = 4.
  const std::vector<ModelDefinitionRow> rows =
      ParseModelDefinitions(Lines("[OTHER]\nD 1 DIODE 1 2 2 1 - D\n[MODEL]\n* comment\n\n"
                                  "D 1 DIODE 1 2 2 1 -\n"                       // 8 fields: skipped
                                  "NPN,2,BIPOLAR=2 3 1 3 - BJT EXTRA FIELDS\n"  // commas, '=' and extra fields
                                  "[NEXT]\nPNP 2 BIPOLAR 2 3 4 3 - BJT\n"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, "NPN");
  EXPECT_EQ(rows[0].device, "BIPOLAR");
  EXPECT_EQ(rows[0].modelId, 2);
  EXPECT_EQ(rows[0].field6, 4) << "raised above field 7";
  EXPECT_EQ(rows[0].field9, "BJT");

  qvtest::TempFolder folder;
  folder.Write("QVPMODEL.DEF", "[MODEL]\n* nothing here\n");
  std::snprintf(Session().gProgramFolder, sizeof Session().gProgramFolder, "%s/", folder.path().c_str());
  // Drops the rows loaded in SetUp, so that the load has to read the file in the temporary folder.
  // Its section holds only a comment, which counts as no definitions: the result is 0 and a box
  // names the file.
  ResetModelDefinitions();
  EXPECT_EQ(LoadModelDefinitions(), 0);
  EXPECT_EQ(ui_->LastText(), "ERROR: no model definitions found in file:\n" + folder.path() + "/QVPMODEL.DEF");
}

TEST_F(ModelImportTest, CommentLines) {
  // The results tell three kinds of line apart: 2 for one starting with "*$", 1 for other comments
  // and 0 for a statement or its continuation. The flag carries an open block comment from one
  // call to the next, so each case outside a block starts with it cleared.
  struct Case {
    const char* line;
    int result;
    bool blockAfter;
  } outside[] = {{"*$ part", 2, false}, {"* note", 1, false},     {"$ note", 1, false}, {"; note", 1, false},
                 {"/* start", 1, true}, {".model d d", 0, false}, {"+ bf=1", 0, false}};
  for (const Case& c : outside) {
    bool block = false;
    EXPECT_EQ(IsModelCommentLine(c.line, &block), c.result) << c.line;
    EXPECT_EQ(block, c.blockAfter) << c.line;
  }
  // Within an open block even a .model statement is a comment. The closing line still counts as
  // one itself and clears the flag for the lines after it.
  bool block = true;
  EXPECT_EQ(IsModelCommentLine(".model d d", &block), 1);
  EXPECT_TRUE(block);
  EXPECT_EQ(IsModelCommentLine("*/", &block), 1);
  EXPECT_FALSE(block);
}

TEST_F(ModelImportTest, SubcircuitHeadersGiveTheirPins) {
  // Pins end at PARAMS: or at the first name=value. In the third case C=1 on a '+' line ends them,
  // so D on the next line is no pin and two remain. The last case shows that brackets, a comment
  // line amid the header and a trailing ';' comment are skipped, and that node names are raised to
  // upper case.
  struct Case {
    const char* text;
    std::vector<std::string> nodes;
  } cases[] = {
      {".SUBCKT OPAMP 1 2 3 4 5 PARAMS: GAIN=1\nR1 1 2 1K\n.ENDS\n", {"1", "2", "3", "4", "5"}},
      {".SUBCKT OPAMP 1 2\n+ 3 4 5\nR1 1 2 1K\n.ENDS\n", {"1", "2", "3", "4", "5"}},
      {".SUBCKT X A B\n+ C=1\n+ D\nR1 A B {C}\n.ENDS\n", {"A", "B"}},
      {"  .subckt amp(in out)\n* pins in brackets\n  + vdd ; supply\n  r1 in out 1k\n  .ends amp\n",
       {"IN", "OUT", "VDD"}},
  };
  for (const Case& c : cases) {
    const std::vector<ImportDefinition> d = Scan(Lines(c.text), 1);
    ASSERT_EQ(d.size(), 1u) << c.text;
    EXPECT_EQ(Nodes(d[0]), c.nodes) << c.text;
    EXPECT_EQ(d[0].letter, "X");
    EXPECT_EQ(ImportTypeText(d[0]), "SUBCIRCUIT (" + std::to_string(c.nodes.size()) + " pins)");
  }
}

TEST_F(ModelImportTest, VendorLibraryListsItsDefinitions) {
  const std::vector<std::string> lines = FileLines(kFixtures + "acme_analog.lib");
  const std::vector<ImportDefinition> d = Scan(lines, 4);
  ASSERT_EQ(d.size(), 4u);
  struct Expected {
    const char* name;
    const char* letter;
    const char* type;
    int pins;
  } expected[] = {
      // The nested subcircuit and its unnamed .ends stay inside ACA2001.
      {"ACA2001", "X", "SUBCIRCUIT (5 pins)", 5},
      // The commented-out ".model hidden" is not listed, nor is the unknown
      // type acx9 (it is no subcircuit); the unfinished subcircuit at the end
      // is left out.
      {"ACQ1", "Q", ".MODEL NPN", 0},
      {"ACJ1", "J", ".MODEL NJF", 0},
      {"ACREF", "X", "SUBCIRCUIT (2 pins)", 2},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d[i].name, expected[i].name);
    EXPECT_EQ(d[i].letter, expected[i].letter) << d[i].name;
    EXPECT_EQ(ImportTypeText(d[i]), expected[i].type) << d[i].name;
    EXPECT_EQ(static_cast<int>(d[i].pins.size()), expected[i].pins) << d[i].name;
  }
  // Names are listed in upper case, but the text keeps the case of the file: ACQ1 in the list is
  // acq1 in its statement. The nested subcircuit's own .ends does not close the outer one, so the
  // text runs on to ".ends ACA2001". Lines end in CR LF.
  EXPECT_EQ(ImportNetlistText(lines, d[0], false),
            "  .subckt ACA2001 1 2 3 4 5\r\n  + params: gbw=1meg\r\n  rin 1 2 1meg\r\n  xstage 1 2 9 gainstage\r\n"
            "    .subckt gainstage a b out\r\n    e1 out 0 a b 1e5\r\n    .ends\r\n  rout 9 5 75\r\n"
            "  .ends ACA2001\r\n");
  EXPECT_EQ(ImportNetlistText(lines, d[1], false), "  .model acq1 npn(is=1e-15 bf=200)\r\n");
  EXPECT_TRUE(Texts(ui_.ui()).empty()) << ::testing::PrintToString(Texts(ui_.ui()));

  // A ".MODEL" statement runs on over its '+' lines.
  const std::vector<std::string> discretes = FileLines(kVendorDiscretes);
  const std::vector<ImportDefinition> v = Scan(discretes, 4);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(ImportNetlistText(discretes, v[0], false),
            "  .model d1n4148a d(is=2.52n rs=0.568 n=1.752 cjo=4p m=0.4 tt=20n\r\n  + bv=100 ibv=100u)\r\n");
  EXPECT_EQ(v[1].lastLine - v[1].firstLine, 4u);
}

TEST_F(ModelImportTest, EncryptedFilesAreRefusedOrQuestioned) {
  // The valid .model line ahead of the marker is not kept: a refused file leaves the list empty.
  EXPECT_TRUE(Scan(Lines(".model d1 d\n* LTspice Encrypted File\n"), -1).empty());
  EXPECT_EQ(Texts(ui_.ui()),
            (std::vector<std::string>{"This is a LTspice encrypted model file",
                                      "This is a third party encrypted or binary model file.\nThis file cannot be "
                                      "used with Quorvane"}));
  ui_->Clear();
  // Queued before the scan, because the question is asked and answered while the scan runs.
  // Answering No gives the same -1 as a refusal.
  ui_->QueueAnswer(qv::BoxAnswer::No);
  Scan(Lines("* Quorvane encrypted model file\n.ENCRYPTED\n0064\n"), -1);
  EXPECT_EQ(ui_->LastText(), "This is an encrypted model file.\nDo you want to continue?");
}

TEST_F(ModelImportTest, PartFileNamesStayInTheirFolderAndAreUnique) {
  // Letters, digits, '-' and '_' stay, and the other characters here become '_' one for one: the
  // six characters of "../../" give six underscores. An empty name becomes PART, and a long one is
  // cut to 63 characters.
  const std::pair<const char*, const char*> names[] = {
      {"LM741", "LM741"}, {"../../etc/x", "______etc_x"}, {"A B/C\\D", "A_B_C_D"},
      {"", "PART"},       {"2N3904-T.1", "2N3904-T_1"},
  };
  for (const auto& [in, out] : names) EXPECT_EQ(SafePartFileName(in), out) << in;
  EXPECT_EQ(SafePartFileName(std::string(80, 'A')).size(), 63u);

  qvtest::TempFolder folder;
  EXPECT_EQ(UniqueImportPartPath(folder.path(), "amp"), folder / "amp.QVP");
  // The check for a taken name ignores case, so AMP.qvp blocks amp.QVP. Numbering starts at 2, and
  // as amp_2.QVP exists too, the next free name is amp_3.QVP.
  folder.Write("AMP.qvp", "x");
  folder.Write("amp_2.QVP", "x");
  EXPECT_EQ(UniqueImportPartPath(folder.path(), "amp"), folder / "amp_3.QVP");
}

TEST_F(ModelImportTest, DefaultSymbols) {
  ImportDefinition q;
  ASSERT_EQ(ParseModelDefinition(".model q1 npn(bf=100)", &q), 1);
  PartImportOptions options;
  options.partName = "Q1";
  SymbolValue symbol;
  ASSERT_TRUE(AssignDefaultImportSymbol(q, options, &symbol));
  EXPECT_STREQ(symbol->name, "QNPN");
  EXPECT_EQ(symbol->pinCount, 3);

  struct Case {
    int pins;
    const char* name;
  } cases[] = {{5, "X5pinX2"}, {16, "X16pinX2"}, {17, "X17pin"}, {36, "X36pin"}, {37, ""}};
  // The pin counts sit on the edges of the choice: 16 is the last tried with an X2 name and 17 the
  // first without, 36 still has a symbol and 37 has none. An empty name in the table stands for
  // that failure.
  for (const Case& c : cases) {
    ImportDefinition x;
    x.type = "SUBCIRCUIT";
    x.letter = "X";
    for (int i = 0; i < c.pins; ++i) x.pins.push_back({"N" + std::to_string(i + 1), ""});
    ui_->Clear();
    const bool made = AssignDefaultImportSymbol(x, options, &symbol);
    EXPECT_EQ(made, c.name[0] != '\0') << c.pins;
    if (!made) {
      EXPECT_EQ(ui_->LastText(), "Default symbol not available for this model");
      continue;
    }
    EXPECT_STREQ(symbol->name, c.name);
    ASSERT_EQ(symbol->pinCount, c.pins);
    EXPECT_STREQ(symbol->pins[c.pins - 1].name, ("N" + std::to_string(c.pins)).c_str()) << "node names as pin names";
  }
}

// The whole command with its dialogs answered: the part is written to the
// parts folder, and nothing else anywhere changes.
TEST_F(ModelImportTest, CommandWritesOnlyThePartFile) {
  // Separate folders, so that the check at the end can tell a file written beside the model from
  // one written among the parts.
  qvtest::TempFolder models;
  qvtest::TempFolder parts;
  std::string text;
  ASSERT_TRUE(qv::ReadFileText(kFixtures + "acme_analog.lib", text));
  const std::string lib = models.Write("acme analog.lib", text);
  std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s", parts.path().c_str());
  // Setting a runner returns the one before it, which is kept and put back after the loop, so
  // later tests do not get this dialog.
  FileDialogRunner files = SetFileDialogRunner([&](void*, const FileDialogRequest& r) {
    EXPECT_EQ(r.title, "Open SPICE Model File");
    return FileDialogResult{FileDialogResult::kChosen, lib, 0};
  });
  // Rows count from 0 in the order of the file: 0 is ACA2001 and 2 is ACJ1. The third choice
  // repeats the first, so its file gets the suffix _2.
  struct Choice {
    int selected;
    int linkMode;
    const char* partName;
    const char* file;
    const char* modelName;
    const char* letter;
  } choices[] = {
      // A ".MODEL" row chosen after the first row (a subcircuit) imports the model.
      {2, 0, "ACJ1", "ACJ1.QVP", "ACJ1", "J"},
      {0, 1, "../ACA2001", "___ACA2001.QVP", "ACA2001", "X"},
      {2, 0, "ACJ1", "ACJ1_2.QVP", "ACJ1", "J"},
  };
  for (const Choice& c : choices) {
    PartImportDialogRunner previous = SetPartImportDialogRunner([&](void*, PartImportRequest& r) {
      // What the dialog is offered before the user changes anything: all four definitions, with
      // the part named after the first. The lines below then make the user's choice, and returning
      // 1 accepts it.
      EXPECT_EQ(r.definitions.size(), 4u);
      EXPECT_EQ(r.options.partName, "ACA2001");
      EXPECT_TRUE(r.options.usePinNames);
      EXPECT_FALSE(r.options.includeEntireFile);
      r.options.selected = c.selected;
      r.options.linkMode = c.linkMode;
      r.options.partName = c.partName;
      return 1;
    });
    ui_->Clear();
    // The import ends in the editor, on the part with its symbol.
    std::string edited;
    ImportModelAsUserPart(nullptr, [&](void* owner, UserPart* part, const SymbolRecord* symbol) {
      edited = part->path;
      EXPECT_NE(symbol, nullptr);
      return qvtest::SaveUserPartAsPrepared(owner, part, symbol);
    });
    SetPartImportDialogRunner(previous);
    const std::string path = parts / c.file;
    // Also proves that the editor was opened, as the path would otherwise still be empty.
    EXPECT_EQ(edited, path);
    EXPECT_TRUE(ui_->Shown().empty()) << ui_->LastText();
    UserPart read;
    ASSERT_TRUE(ReadUserPartFile(path, UserPartPaths::kAsWritten, &read)) << path;
    EXPECT_EQ(read.modelName, c.modelName);
    EXPECT_EQ(read.spiceDevice, c.letter);
    // The part number keeps the name as typed, "../" included; only the file name is made from its
    // cleaned form.
    EXPECT_EQ(read.partNumber, c.partName);
    EXPECT_TRUE(read.embedded);
    // Mode 0 stores the statement itself, here in upper case. The other mode stores the path of
    // the model file and no text, so the part then depends on that file.
    if (c.linkMode == 0) {
      EXPECT_EQ(read.modelText, "  .MODEL ACJ1 NJF (BETA=1.3M VTO=-2)\r\n");
    } else {
      EXPECT_EQ(read.linkKind, kUserPartLibrary);
      EXPECT_EQ(read.modelFile, lib);
      EXPECT_FALSE(read.hasModelText);
    }
  }
  SetFileDialogRunner(files);
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(parts.path())) written.push_back(e.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"ACJ1.QVP", "ACJ1_2.QVP", "___ACA2001.QVP"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(models.path()), {}), 1);
  EXPECT_FALSE(std::filesystem::exists(parts.path() + "/../ACA2001.QVP"));
}

}  // namespace
