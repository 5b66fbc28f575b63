/*
 * Checks the path from text sources to a model database: a manifest names symbol and model files,
 * the model text is parsed into records, and the symbols needed are gathered into one library
 * text. One test rebuilds the delivered database and compares it byte for byte; the others use
 * small inputs to pin down parsing, symbol order and the exact error messages. Failures come back
 * as a false result with the reason in a string.
 */
#include "modeldb/model_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "modeldb/model_database_set.h"
#include "modeldb/model_scramble.h"
#include "tests/common/temp_folder.h"
#include "tests/modeldb/model_db_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ModelSource, StarterDatabaseRebuildsToTheSameBytes) {
  // The scramble text is process-wide, so it is set to the default before the build in case an
  // earlier test left another one.
  SetModelScrambleText(kDefaultModelScrambleText);
  const std::string models = std::string(QV_SOURCE_DIR) + "/resources/models";
  qvtest::TempFolder out;
  std::string error;
  ASSERT_TRUE(BuildModelDatabase(models + "/src/database.txt", out.path() + "/", &error)) << error;
  // The sets as readers take them: the committed one lies in the folder
  // itself, the built one in its generation folder.
  const std::string built = ModelDatabaseSetFolder(out.path());
  const std::string delivered = ModelDatabaseSetFolder(models);
  int files = 0;
  // The built set drives the comparison: each file in it must have a committed file of the same
  // name, and the first one without stops the test.
  for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::string committed;
    std::ifstream in(delivered + name, std::ios::binary);
    ASSERT_TRUE(in.good()) << "not committed";
    committed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::ifstream rebuilt(built + name, std::ios::binary);
    EXPECT_TRUE(committed == std::string(std::istreambuf_iterator<char>(rebuilt), {})) << "rebuild differs: run qvmodeldb src/database.txt . in resources/models";
    ++files;
  }
  // 3 + 2 * 10 = 23, as each library contributes two files. The count also keeps an empty or
  // partial build from passing.
  EXPECT_EQ(files, 3 + 2 * 10);  // main index, all-models index, symbols, ten libraries
}

TEST(ModelSource, ModelFileProblemsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"*$SYMBOL=D\n.MODEL X D (IS)\n", "f.lib:2: parameter \"IS\" of model X has no value"},
      {"*$SYMBOL=D\n.MODEL X D (IS=abc)\n", "f.lib:2: parameter IS of model X is not a number"},
      {"*$SYMBOL=D\n.MODEL X HBT ()\n", "f.lib:2: model type HBT is not kept in the database"},
      {".MODEL X D ()\n", "f.lib:1: model X names no symbol (*$SYMBOL=)"},
      {"*$SYMBOL=X\n.SUBCKT A 1 2\nR1 1 2 1K\n", "f.lib:2: subcircuit A has no .ENDS"},
      {"R1 1 2 1K\n", "f.lib:1: only .MODEL statements and subcircuits belong in a model file"},
      {"*$COLOUR=red\n", "f.lib:1: unknown key *$COLOUR"},
  };
  for (const Case& c : cases) {
    std::vector<BuildModel> models;
    std::string error;
    EXPECT_FALSE(ParseSpiceModelText(c.text, "f.lib", &models, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ModelSource, DescribingCommentsEndAtAnEmptyLine) {
  std::vector<BuildModel> models;
  std::string error;
  // The empty line cuts "file header" off from the model, so only "about it" is kept. The input
  // also mixes in CR LF line ends, a lower-case statement and parameters without parentheses; the
  // keyword d still comes out as D.
  ASSERT_TRUE(ParseSpiceModelText("* file header\r\n\r\n*$SYMBOL=D\r\n* about it\r\n.model a d is=1f\r\n.END\r\n", "f",
                                  &models, &error))
      << error;
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0].record.comments, std::vector<std::string>{"about it"});
  EXPECT_EQ(models[0].record.modelKeyword, "D");
  EXPECT_EQ(models[0].entry.modelId, 1);
  EXPECT_EQ(models[0].entry.className, "Diode");
}

TEST(ModelSource, SymbolsAreCopiedAndDerived) {
  ModelSourceBuild build;
  std::string error;
  ASSERT_TRUE(ReadModelSource(qvtest::SampleManifestPath(), &build, &error)) << error;
  const std::vector<SymbolSourceEntry> symbols = SplitSymbolLibraryText(build.symbolLibraryText);
  std::vector<std::string> names;
  for (const SymbolSourceEntry& s : symbols) names.push_back(s.name);
  // Every symbol a model names, in the order first named; none else.
  EXPECT_EQ(names, (std::vector<std::string>{"D", "QNPN", "AMP3", "DREF"}));
  // Index 3 is DREF, the last name in the list above. Its heading must carry its own name and
  // description, while the two body lines may stand anywhere before the closing .END.
  EXPECT_EQ(symbols[3].lines[0], "[DREF  ;Reference diode]");
  EXPECT_NE(std::find(symbols[3].lines.begin(), symbols[3].lines.end(), "SD[X]"), symbols[3].lines.end());
  EXPECT_NE(std::find(symbols[3].lines.begin(), symbols[3].lines.end(), "RP[U]"), symbols[3].lines.end());
  EXPECT_EQ(symbols[3].lines.back(), ".END");
  // The subcircuit's pins and its default syntax.
  const BuildModel& uamp = build.database.libraries[4].models[0];
  EXPECT_EQ(uamp.record.pinNames, (std::vector<std::string>{"INP", "INN", "OUT"}));
  // The default syntax lists the pins in their declared order between Xname and %m.
  EXPECT_EQ(uamp.record.syntax, std::vector<std::string>{"Xname INP INN OUT %m"});
}

// A symbol a tool takes by name is written though no model names it, after
// the models' symbols wherever the manifest lists it.
TEST(ModelSource, ToolSymbolsFollowTheModelsSymbols) {
  qvtest::TempFolder dir;
  dir.Write("s.sym", "[D  ;Diode]\nR[-8,-8,8,8]\n.END\n\n[BOX  ;Box]\nR[-8,-8,8,8]\n.END\n\n"
                     "[OTHER]\nR[-8,-8,8,8]\n.END\n");
  dir.Write("a.lib", "*$SYMBOL=D\n.MODEL A D (IS=1F)\n");
  // TOOLSYMBOL stands before LIBRARY and spells the name in lower case; even so BOX is found and
  // comes after D, the symbol of model A. OTHER is named by neither line and is left out.
  dir.Write("m.txt", "SYMBOLS s.sym\nTOOLSYMBOL box\nLIBRARY 1 L a.lib Text\n");
  ModelSourceBuild build;
  std::string error;
  ASSERT_TRUE(ReadModelSource(dir / "m.txt", &build, &error)) << error;
  std::vector<std::string> names;
  for (const SymbolSourceEntry& s : SplitSymbolLibraryText(build.symbolLibraryText)) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"D", "BOX"}));
}

TEST(ModelSource, ManifestProblems) {
  qvtest::TempFolder dir;
  struct Case {
    const char* manifest;
    const char* error;
  } cases[] = {
      {"LIBRARY 1 L missing.lib Text\n", "m.txt:1: cannot read model file missing.lib"},
      {"LIBRARY x L a.lib Text\n", "m.txt:1: the tree level must be a number"},
      {"LIBRARY 1 L a.lib Text\n", "symbol D of model A is in none of the symbol libraries"},
      {"SYMBOL N FROM Q\n", "m.txt:1: symbol Q is in none of the symbol libraries"},
      {"FROB\n", "m.txt:1: cannot read \"FROB\""},
      {"TOOLSYMBOL XSPARAM2P\n", "tool symbol XSPARAM2P is in none of the symbol libraries"},
  };
  // The model file stays the same for all cases, and only the manifest is rewritten. Its model
  // needs symbol D, which the third case's manifest does not supply.
  dir.Write("a.lib", "*$SYMBOL=D\n.MODEL A D (IS=1F)\n");
  for (const Case& c : cases) {
    dir.Write("m.txt", c.manifest);
    ModelSourceBuild build;
    std::string error;
    EXPECT_FALSE(ReadModelSource(dir / "m.txt", &build, &error)) << c.manifest;
    // Only the end of the message is compared, so a folder path in front of it does not matter. If
    // 10 characters precede the 27 of the FROB message, the comparison starts at 37 - 27 = 10. A
    // message shorter than expected is compared from 0, which keeps the unsigned subtraction from
    // wrapping and substr from throwing.
    EXPECT_EQ(error.substr(error.size() >= std::string(c.error).size() ? error.size() - std::string(c.error).size() : 0),
              c.error);
  }
}

}  // namespace
