/*
 * Turns a model of the database into netlist text: the library and model are looked up, the record
 * is read, and a heading comment is written with the .MODEL or .SUBCKT text after it. The same
 * text can be taken line by line or appended to a file. All calls share the state in
 * gModelDatabase, including the banner mode for protected models, so some tests clear it between
 * calls to have the files read again.
 */
#include "modeldb/database_model_text.h"

#include <gtest/gtest.h>

#include "modeldb/model_database.h"
#include "tests/common/full_disk.h"
#include "tests/modeldb/model_db_fixture.h"

namespace {

using qvtest::ModelDbTest;

class ModelTextTest : public ModelDbTest {
 protected:
  // IncludeDatabaseModel into a text.
  int Include(const std::string& letter, const std::string& model, const std::string& library, int hint,
              std::string* out, int fullText = 0) {
    // With fullText 0 a protected model is replaced by a banner; with 1 it is written between
    // .PROTECT and .ENDPROT.
    return IncludeDatabaseModel(Folder(), letter, model, library, hint, out, fullText);
  }
};

TEST_F(ModelTextTest, ParametersFourToALine) {
  std::string out;
  ASSERT_EQ(Include("D", "D4P", "DIODES", -1, &out), 1);
  EXPECT_EQ(out,
            "\n*Quorvane library: DIODES\n*\n.MODEL D4P D (\n+   IS=2.52E-09 RS=0.568 N=1.752 BV=100 )\n\n");
  out.clear();
  // The lookup ignores case, but the text carries the stored name D5P. Its fifth parameter, BV,
  // starts a second "+" line.
  ASSERT_EQ(Include("D", "d5p", "DIODES", -1, &out), 1);
  EXPECT_EQ(out,
            "\n*Quorvane library: DIODES\n*\n.MODEL D5P D (\n+   IS=1E-14 RS=1 N=1.5 CJO=4E-12\n+   BV=75 )\n\n");
}

TEST_F(ModelTextTest, ModelWithoutParametersHasNoParameterLine) {
  std::string out;
  // An empty letter and an empty library search every library by name alone; the heading then
  // names the library where the model was found.
  ASSERT_EQ(Include("", "DNOPAR", "", -1, &out), 1);
  EXPECT_EQ(out, "\n*Quorvane library: DIODES\n*\n.MODEL DNOPAR D ( )\n\n");
}

TEST_F(ModelTextTest, SubcircuitLinesAsStored) {
  std::string out;
  ASSERT_EQ(Include("X", "UAMP", "MACROS", -1, &out), 1);
  // Stored lines keep their own breaks, continuations and comments; nothing is wrapped anew as it
  // is for .MODEL parameters.
  EXPECT_EQ(out,
            "\n*Quorvane library: MACROS\n*\n.SUBCKT UAMP INP INN\n+ OUT\n* the header's comment\n+ PARAMS: GAIN=1\n"
            "E1 OUT 0 INP INN {GAIN}\nR1 OUT 0 1MEG\n.ENDS UAMP\n\n");
}

TEST_F(ModelTextTest, ProtectedModels) {
  // The editor's netlists: the banner, whatever the engine.
  std::string out;
  ASSERT_EQ(Include("Q", "QSECRET", "TRANS", -1, &out), 1);
  EXPECT_EQ(out,
            "\n*Quorvane library: TRANS\n*\n*** PROTECTED MODEL FOR USE BY QUORVANE SIMULATOR ONLY ***\n*\n\n");
  EXPECT_TRUE(gModelDatabase.bannerMode);
  // Full text: a protected .MODEL is only bracketed, its statement left out.
  out.clear();
  ASSERT_EQ(Include("Q", "QSECRET", "TRANS", -1, &out, 1), 1);
  EXPECT_EQ(out, "\n*Quorvane library: TRANS\n*\n.PROTECT\n.ENDPROT\n\n");
  EXPECT_EQ(out.find("BF"), std::string::npos);
  // A protected subcircuit: .PROTECT after the header with its
  // continuation and comment lines.
  out.clear();
  ASSERT_EQ(Include("X", "PAMP", "MACROS", -1, &out, 1), 1);
  EXPECT_EQ(out,
            "\n*Quorvane library: MACROS\n*\n.SUBCKT PAMP INP INN OUT\n+ PARAMS: GAIN=10\n* protected body follows"
            "\n.PROTECT\nE1 OUT 0 INP INN {GAIN}\n.ENDS PAMP\n.ENDPROT\n\n");
}

TEST_F(ModelTextTest, PositionHintIsCheckedAgainstTheName) {
  // ModelPosition needs TRANS open, so the hints are taken before the first Include.
  ASSERT_GE(OpenLibrary("TRANS"), 0);
  const int link2 = ModelPosition("QLINK2");
  const int small = ModelPosition("QSMALL");
  std::string out;
  // Right hint; a hint naming another model; a hint outside the index.
  for (int hint : {link2, small, 99, -1}) {
    out.clear();
    // A wrong hint must not decide the result: QSMALL's position still has to give QLINK2, found
    // by name.
    ASSERT_EQ(Include("Q", "QLINK2", "TRANS", hint, &out), 1) << hint;
    EXPECT_NE(out.find(".MODEL QLINK2 NPN"), std::string::npos) << hint;
  }
}

TEST_F(ModelTextTest, FailuresWriteNothingOrAnErrorComment) {
  std::string out;
  // The codes tell the causes apart: -1 for an empty model name, 0 for a model not found, -2 for
  // an unknown library. D4P under the letter Q also counts as not found, since DIODES has no Q
  // models.
  EXPECT_EQ(Include("D", "", "DIODES", -1, &out), -1);
  EXPECT_EQ(Include("D", "NOSUCH", "DIODES", -1, &out), 0);
  EXPECT_EQ(Include("D", "NOSUCH", "", -1, &out), 0);
  EXPECT_EQ(Include("D", "D4P", "NOLIB", -1, &out), -2);
  EXPECT_EQ(Include("Q", "D4P", "DIODES", -1, &out), 0);
  EXPECT_EQ(out, "");
  // Without this reset the index already held in memory could answer for the folder that does not
  // exist.
  ClearModelDatabaseState();
  EXPECT_EQ(IncludeDatabaseModel(Folder() + "none/", "D", "D4P", "", -1, &out, 0), -1);
  // Found, but its record is gone.
  ClearModelDatabaseState();
  // The index alone is enough to find D4P, so the failure comes only when the record is read,
  // after the heading. That is why this case leaves an error comment.
  std::remove((Folder() + "DIODES.MDB").c_str());
  EXPECT_EQ(Include("D", "D4P", "DIODES", -1, &out), -3);
  EXPECT_EQ(out, "\n*Quorvane library: DIODES\n*ERROR: cannot include Quorvane library model = D4P\n\n");
}

TEST_F(ModelTextTest, LinesOfTheText) {
  ASSERT_EQ(BuildModelTextLines(Folder(), "D", "D5P", "DIODES", -1), 1);
  std::vector<std::string> lines;
  std::string line;
  while (NextModelTextLine(&line) == 1) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"*Quorvane library: DIODES", "*", ".MODEL D5P D (",
                                             "+   IS=1E-14 RS=1 N=1.5 CJO=4E-12", "+   BV=75 )", ""}));
  // -1 means the lines are used up, 0 that no text is held at all.
  EXPECT_EQ(NextModelTextLine(&line), -1);
  ClearModelTextLines();
  EXPECT_EQ(NextModelTextLine(&line), 0);
}

TEST_F(ModelTextTest, SavedTextIsAppended) {
  const std::string path = Folder() + "saved.txt";
  ASSERT_EQ(SaveDatabaseModel(Folder(), "D", "D4P", path, "", -1), 1);
  ASSERT_EQ(SaveDatabaseModel(Folder(), "X", "UAMP", path, "MACROS", -1), 1);
  const std::string text = temp_.Read("saved.txt");
  // The text begins with a line break, which puts the first heading at 1. It is still there after
  // the second save, so the file was not overwritten.
  EXPECT_EQ(text.find("*Quorvane library: DIODES"), 1u);
  EXPECT_NE(text.find(".ENDS UAMP"), std::string::npos);
  EXPECT_EQ(SaveDatabaseModel(Folder(), "D", "D4P", "", "", -1), -1);
  // On a full disk the file keeps what it held.
  {
    // The limit equals the present size, so not even one byte can be added.
    qvtest::FileSizeLimit limit(static_cast<rlim_t>(text.size()));
    EXPECT_EQ(SaveDatabaseModel(Folder(), "D", "D4P", path, "", -1), -3);
  }
  EXPECT_EQ(temp_.Read("saved.txt"), text);
}

TEST_F(ModelTextTest, EngineTextIsTheClearRecord) {
  ASSERT_GE(OpenLibrary("TRANS"), 0);
  std::string out;
  // The engine's text must come out in full although the banner mode is on, and the mode must be
  // on again afterwards.
  SetProtectedBannerMode(1);
  ASSERT_EQ(WriteEngineModelText(ModelPosition("QSECRET"), &out), 1);
  EXPECT_EQ(out, ".MODEL QSECRET NPN (\n+   IS=2E-16 BF=200 )\n");
  EXPECT_TRUE(gModelDatabase.bannerMode);
}

}  // namespace
