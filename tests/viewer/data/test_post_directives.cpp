// The parsing rules and limits of #CALC, #DATA, #TABULATE and #WRITEDATA on
// small stores; the engine test runs them on a real listing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/calc_directive.h"
#include "viewer/data/data_directive.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/tabulate.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/writedata.h"

namespace {

using namespace qv::viewer;

// The helpers feed directive text to the parsers and read results back from the vector store by
// name and run, so the tests compare stored data rather than parser internals wherever a directive
// makes vectors.
class PostDirectivesTest : public qvtest::ViewerStoreTest {
 protected:
  // Both text arguments are the same string and the length leaves out the terminating null. The
  // pointers hold only as long as line does, which covers the call.
  static void Dispatch(const std::string& line) {
    DispatchDirective(line.c_str(), line.c_str(), static_cast<int>(line.size()));
  }
  // TIME 0..4 and V(OUT) = 0, 1, 2, 3, 4 as transient runs 1 and 2 (run 2
  // doubled).
  void AddTransient() {
    const double t[] = {0, 1, 2, 3, 4};
    // No run number is passed to the store: the tests find the first V(OUT) as run 1 and the
    // second as run 2, so the order of these calls matters. Run 2 holds 0, 2, 4, 6, 8.
    for (int run = 1; run <= 2; ++run) {
      const double v[] = {0, 1.0 * run, 2.0 * run, 3.0 * run, 4.0 * run};
      // The X vector has to exist first, because V(OUT) is linked to it by pointer.
      DataVector* x = AddDataVector(t, 5, "TIME", 0, kAnalysisTransient, 0, 0, nullptr, -1, -1);
      AddDataVector(v, 5, "V(OUT)", 0, kAnalysisTransient, 0, 0, x, -1, -1);
    }
  }
  // A missing vector, or one without an X when x is true, gives an empty result, so a comparison
  // fails instead of crashing. Tests that need to prove a vector absent call FindDataVector
  // themselves.
  static std::vector<double> Values(const char* name, int run = 1, bool x = false) {
    std::vector<double> out;
    DataVector* v = FindDataVector(name, 0, -1, -1, -1, run);
    if (v && x) v = v->xVector;
    if (v) ReadDataVector(v, &out);
    return out;
  }
  static void RunData(const char* line) {
    ParseDataCommand(line);
    RunDataCommands();
  }
};

TEST_F(PostDirectivesTest, CalcStatementsPartsXNamesAndDuplicates) {
  // Three expressions come in but two are kept: the repeated P= is dropped, and the braces around
  // the last are stripped. X= sets the X name for the analysis and isn't counted as a statement.
  ParseCalcStatement("#CALC TRAN X={TIME} P=V(OUT)*2 P=V(OUT)*2 {V(OUT)+1}");
  EXPECT_EQ(Data().gCalc.statements.size(), 2u);
  EXPECT_EQ(Data().gCalc.statements[1].text, "V(OUT)+1");
  EXPECT_EQ(Data().gCalc.xNames[kAnalysisTransient], "TIME");
  EXPECT_EQ(Data().gCalc.counts[kAnalysisTransient], 2);
  // The last check expects an empty list, so the two transient statements must go first.
  ClearCalcStatements();

  struct Case {
    const char* word;
    int part;
    const char* expression;
    const char* partName;
  } cases[] = {
      {"DB[V(OUT)/V(IN)]", 0, "V(OUT)/V(IN)", "DB[V(OUT)/V(IN)]"},
      {"GAIN=DB[V(OUT)]", 0, "V(OUT)", "GAIN"},
      {"P[{G=V(OUT)}]", 1, "{G=V(OUT)}", "P[G]"},
      {"V(OUT)*2", -1, "V(OUT)*2", ""},
      {"FOO[V(OUT)]", -1, "FOO[V(OUT)]", ""},
  };
  // A part of -1 means the word is taken as a plain expression, as with the unknown function FOO;
  // the two output strings are then not compared. In P[{G=V(OUT)}] the name inside the braces
  // gives the part name P[G].
  for (const Case& c : cases) {
    std::string expression, partName;
    EXPECT_EQ(ParseCalcPart(c.word, &expression, &partName), c.part) << c.word;
    if (c.part >= 0) {
      EXPECT_EQ(expression, c.expression) << c.word;
      EXPECT_EQ(partName, c.partName) << c.word;
    }
  }
  // A Fourier analysis has no slot: nothing is counted.
  ParseCalcStatement("#CALC FOUR V(OUT)");
  EXPECT_TRUE(Data().gCalc.statements.empty());
}

TEST_F(PostDirectivesTest, CalcRunsOncePerRun) {
  AddTransient();
  ParseCalcStatement("#CALC W=V(OUT)*V(OUT)");
  EvaluateCalcStatements();
  EXPECT_EQ(Values("W", 1), (std::vector<double>{0, 1, 4, 9, 16}));
  // Each run is computed from its own V(OUT): the last point is 4*4=16 in run 1 and 8*8=64 in run
  // 2.
  EXPECT_EQ(Values("W", 2), (std::vector<double>{0, 4, 16, 36, 64}));
  // Evaluation uses up the statements, so a second call would not compute W again.
  EXPECT_TRUE(Data().gCalc.statements.empty());
}

TEST_F(PostDirectivesTest, DataLimitWindowInterpolateAndParameters) {
  AddTransient();
  AddUserParameter("VMAX", 2.5);
  // MAX takes a user parameter by name, here 2.5. CLIP keeps all five points and holds 3 and 4 at
  // the limit.
  RunData("#DATA LIMIT TRAN VC VAR=V(OUT) MAX=VMAX CLIP");
  EXPECT_EQ(Values("VC"), (std::vector<double>{0, 1, 2, 2.5, 2.5}));
  // Without CLIP the points above the limit are dropped, so three remain. VAR and MAX also accept
  // their value after a blank instead of an equals sign.
  RunData("#DATA LIMIT TRAN VD VAR V(OUT) MAX 2");
  EXPECT_EQ(Values("VD"), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(std::string(FindDataVector("VD", 0, -1, -1, -1, 1)->xVector->name), "TIME");
  // WINDOW limits X, not the value: run 2 keeps 2 and 4 at TIME 1 and 2. ZERO sets the points
  // outside to 0 rather than removing them, so the length stays five.
  RunData("#DATA WINDOW TRAN W1 VAR V(OUT)@2 MIN 1 MAX 2 ZERO");
  EXPECT_EQ(Values("W1"), (std::vector<double>{0, 2, 4, 0, 0}));
  // TIME 0 to 4 in steps of 0.5 gives 4/0.5+1=9 points, and ALL makes the result for run 2 as well
  // as run 1.
  RunData("#DATA INTERPOLATE TRAN VI VAR V(OUT) DX 0.5 ALL");
  EXPECT_EQ(Values("VI", 2), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Values("VI", 1, true).size(), 9u);
  // A stray word stops the parse with a message; what came before runs.
  RunData("#DATA LIMIT TRAN VE VAR V(OUT) MIN 1 FOO MAX 2");
  // MIN 1 came before the stray word and drops the 0. MAX 2 came after it and has no effect, so 3
  // and 4 stay.
  EXPECT_EQ(Values("VE"), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_NE(BoxTexts().find("Invalid option FOO in #DATA command"), std::string::npos);
}

TEST_F(PostDirectivesTest, InterpolationCountsNeverOverflow) {
  struct Case {
    double start, end, dx;
    long expected;
  } cases[] = {
      {0, 1e-3, 1e-9, 1000001},                // asks first: 1 million
      {0, 1, 1e-300, kDataMaxPoints + 1},      // far beyond any long
      {0, 1e300, 1e-300, kDataMaxPoints + 1},  // the quotient is infinite
      {0, 1, 0, 0},
      {0, 1, -1, 0},
      {1, 0, 0.1, 0},
  };
  // The count is the span divided by the step, plus one for the starting point:
  // 1e-3/1e-9+1=1000001. Anything too large comes back as the limit plus one, and a zero or
  // negative step or a reversed range as 0.
  for (const Case& c : cases)
    EXPECT_EQ(DataInterpolationCount(c.start, c.end, c.dx, kDataMaxPoints), c.expected) << c.dx;
  // Refused before any memory is taken.
  AddTransient();
  RunData("#DATA INTERPOLATE TRAN VH VAR V(OUT) DX 1E-300");
  EXPECT_EQ(FindDataVector("VH", 0, -1, -1, -1, 1), nullptr);
  // Declining the question makes nothing.
  boxes().QueueAnswer(qv::BoxAnswer::No);
  // The step is 1e-6, so a span of 4 needs about 4 million points and the user is asked first. The
  // answer must be queued before the command runs.
  RunData("#DATA INTERPOLATE TRAN VQ VAR V(OUT) DX 1U");
  EXPECT_EQ(FindDataVector("VQ", 0, -1, -1, -1, 1), nullptr);
  EXPECT_NE(BoxTexts().find("#DATA INTERPOLATE requires 4 million data points."), std::string::npos);
}

TEST_F(PostDirectivesTest, TabulateRules) {
  const std::string path = TempPath("t.out");
  // The temporary stream closes at the end of this statement, so the text is on disk before fopen
  // reads it. Of the VOUTMAX lines, the .MEAS line and the one with a trailing word give no value;
  // the starred one does.
  std::ofstream(path) << "VOUTMAX = 1.2\n* VOUTMAX = 1.3 at 2\n.MEAS VOUTMAX = 9\nVOUTMAX 1.25\nVOUTMAX 1.7 EXTRA\n"
                         "TEMP = 27\nTEMP = 27\nTEMP=50\nNOTHING\n";
  std::FILE* f = std::fopen(path.c_str(), "r");
  Data().gListing = f;
  ParseTabulateDirective("#TABULATE VOUTMAX X=TEMP VOUTMAX VOUTMAX MISSING");
  // X=TEMP applies to the names after it. That leaves VOUTMAX by run, VOUTMAX against TEMP and
  // MISSING; the second VOUTMAX against TEMP is a duplicate.
  ASSERT_EQ(Data().gTabulate.statements.size(), 3u);
  RunTabulateStatements();
  // The shared listing pointer is cleared before the close, so nothing can read through a closed
  // file.
  Data().gListing = nullptr;
  std::fclose(f);
  DataVector* byRun = FindDataVector("VOUTMAX", 1, -1, -1, -1, 1);
  DataVector* byTemp = FindDataVector("VOUTMAX", 1, -1, -1, -1, 2);
  ASSERT_TRUE(byRun && byTemp);
  std::vector<double> v, x;
  ReadDataVector(byRun, &v);
  ReadDataVector(byRun->xVector, &x);
  EXPECT_EQ(v, (std::vector<double>{1.2, 1.3, 1.25}));
  // With no X= given, X simply numbers the values found.
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3}));
  ReadDataVector(byTemp->xVector, &x);
  EXPECT_EQ(std::string(byTemp->xVector->name), "TEMP");
  // TEMP = 27 appears twice in the listing but counts once.
  EXPECT_EQ(x, (std::vector<double>{27, 50}));
  EXPECT_EQ(FindDataVector("MISSING", 1, -1, -1, -1, 1), nullptr);
}

TEST_F(PostDirectivesTest, WritedataParsingAndLimits) {
  Dispatch("#WRITEDATA TRAN FILE=\"Out.txt\" X=TIME V(OUT)@2 DB[{V(OUT)}]");
  // DB[...] and the nine letters make ten variables, more than a statement holds; the surplus is
  // refused with a message and the rest are kept.
  Dispatch("#WRITEDATA AC NEW CSV DB[{V(OUT)/V(IN)}] A B C D E F G H I");
  const WritedataStatement& s = Data().gWritedata.statements[0];
  EXPECT_EQ(s.fileName, "Out.txt");  // the quoted name keeps its letter case
  EXPECT_EQ(s.analysisKind, kAnalysisTransient);
  EXPECT_EQ(s.x.name, "TIME");
  ASSERT_EQ(s.variableCount, 2);
  EXPECT_EQ(s.variables[0].name, "V(OUT)");
  EXPECT_EQ(s.variables[0].run, 2);
  const WritedataStatement& ac = Data().gWritedata.statements[1];
  EXPECT_TRUE(ac.newFile && ac.csv);
  EXPECT_EQ(ac.fileName, "Out.txt");  // FILE= holds for the next statements
  EXPECT_EQ(ac.variableCount, kMaxWritedataVariables);
  EXPECT_EQ(ac.variables[0].expression, "V(OUT)/V(IN)");
  EXPECT_EQ(ac.variables[0].part, 0);
  EXPECT_EQ(ac.variables[0].name, "DB[{V(OUT)/V(IN)}]");
  EXPECT_NE(BoxTexts().find("Number of #WRITEDATA statement variables exceed limit"), std::string::npos);
  // Two statements exist already, so this brings the attempts to 34. The count stops at the limit,
  // and the message is shown once.
  for (int i = 2; i < 34; ++i) Dispatch("#WRITEDATA V(OUT)");
  EXPECT_EQ(Data().gWritedata.count, kMaxWritedataStatements);
  int limitBoxes = 0;
  for (const auto& b : boxes().Shown()) limitBoxes += b.text == "Number of #WRITEDATA statements exceed limit";
  EXPECT_EQ(limitBoxes, 1);
}

TEST_F(PostDirectivesTest, WritedataNeverWritesIntoTheDataFileOrOutsideItsFolder) {
  struct Case {
    const char* dataFile;
    const char* fileName;
    bool csv;
    bool newFile;
    const char* target;  // relative to the test folder; empty: refused
  } cases[] = {
      {"rc.OUT", "", false, false, "rc.OUT"},  // appended to the text listing
      {"rc.OUT", "", false, true, "rc.txt"},   // NEW would replace the listing
      {"rc.OUT", "", true, false, "rc.csv"},   // so would CSV
      {"rc.RAW", "", false, false, "rc.txt"},  // binary data files are never written
      {"rc.SAV", "", false, false, "rc.txt"},
      {"tone.WAV", "", false, false, "tone.txt"},
      {"rc.OUT", "sub/a.txt", false, false, "sub/a.txt"},
      {"rc.OUT", "/tmp/a.txt", false, false, ""},
      {"rc.OUT", "../a.txt", false, false, ""},
      {"rc.OUT", "sub/../../a.txt", false, false, ""},
      // A full path ("@" stands for the test folder's) into the data file's
      // folder is taken, however it is spelt; out of it, or the folder
      // itself, is not.
      {"rc.OUT", "@/meas.csv", true, false, "meas.csv"},
      {"rc.OUT", "@/./sub/meas.csv", false, false, "sub/meas.csv"},
      {"rc.OUT", "@//meas.csv", false, false, "meas.csv"},
      {"rc.OUT", "@/../meas.csv", false, false, ""},
      {"rc.OUT", "@", false, false, ""},
      {"rc.OUT", "@-other/meas.csv", false, false, ""},
  };
  for (const Case& c : cases) {
    NameDataFile(TempPath(c.dataFile));
    WritedataStatement s;
    // The folder is put in without its trailing separator, so the rest of the name decides what
    // follows. "@-other" thus becomes a sibling folder whose name merely starts with the test
    // folder's, which a plain prefix comparison would wrongly accept.
    s.fileName = c.fileName[0] == '@' ? TempPath("").substr(0, TempPath("").size() - 1) + (c.fileName + 1) : c.fileName;
    s.csv = c.csv;
    s.newFile = c.newFile;
    const std::string expected = *c.target ? TempPath(c.target) : std::string();
    EXPECT_EQ(WritedataTarget(s), expected) << c.dataFile << " " << c.fileName;
  }
}

TEST_F(PostDirectivesTest, WritedataAppendsTextAndReplacesCsv) {
  AddTransient();
  NameDataFile(TempPath("rc.RAW"));
  std::ofstream(TempPath("rc.RAW")) << "binary";
  std::ofstream(TempPath("w.csv")) << "keep";
  Dispatch("#WRITEDATA TRAN V(OUT)@1");
  Dispatch("#WRITEDATA TRAN FILE=\"w.csv\" CSV V(OUT)@1");
  RunWritedataStatements();
  // Unlike #CALC statements, these stay in the list after a run, so the second call writes them
  // again.
  RunWritedataStatements();
  std::ifstream raw(TempPath("rc.RAW"));
  std::string text((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_EQ(text, "binary");
  std::ifstream txt(TempPath("rc.txt"));
  std::string written((std::istreambuf_iterator<char>(txt)), {});
  // Two runs of the statements: two blocks appended.
  EXPECT_EQ(written.find("ORLENTA #WRITEDATA data source file: " + TempPath("rc.RAW")), 0u) << written;
  // The search starts past the first heading at position 0, so a match can only be a second block.
  EXPECT_NE(written.find("ORLENTA #WRITEDATA", 10), std::string::npos);
  // The CSV file is written whole each time: what it held is gone.
  std::ifstream csv(TempPath("w.csv"));
  std::string replaced((std::istreambuf_iterator<char>(csv)), {});
  EXPECT_EQ(replaced.find("keep"), std::string::npos) << replaced;
  EXPECT_NE(replaced.find("V(OUT)"), std::string::npos) << replaced;
}

// An X of its own, by name or as an expression, is taken in every run, an
// expression evaluated on that run's vectors.
TEST_F(PostDirectivesTest, WritedataTakesItsXInEveryRun) {
  AddTransient();
  NameDataFile(TempPath("rc.RAW"));
  const struct {
    // Run 2 ends at V(OUT)=8, giving an X of 108, while run 1 reaches only 104. Finding 108 proves
    // the expression was evaluated on run 2's vectors.
    const char* x;
    const char* runTwoX;  // a value only run 2's X holds
  } cases[] = {{"X=TIME", nullptr}, {"X={V(OUT)+100}", "108"}};
  for (const auto& c : cases) {
    // Each case reads statement 0 and searches the message text, so leftovers from the case before
    // would give a false result.
    ClearWritedataStatements();
    boxes().Clear();
    Dispatch(std::string("#WRITEDATA TRAN FILE=\"x.txt\" NEW ") + c.x + " V(OUT)");
    Data().gCurrentAnalysis = kAnalysisTransient;
    // V(OUT) without @ is written for both runs, hence two variables from one name.
    EXPECT_EQ(WriteWritedataStatement(Data().gWritedata.statements[0], 1), 2) << c.x << "\n" << BoxTexts();
    EXPECT_NE(BoxTexts().find("#WRITEDATA 2 variables written to file:"), std::string::npos) << c.x << BoxTexts();
    std::ifstream in(TempPath("x.txt"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (c.runTwoX) {
      EXPECT_NE(text.find(c.runTwoX), std::string::npos) << c.x << "\n" << text;
    }
  }
}

TEST_F(PostDirectivesTest, ScriptStatementsActOnTheLoadedData) {
  AddTransient();
  NameDataFile(TempPath("rc.OUT"));
  std::ofstream(TempPath("rc.OUT")) << "GAIN = 3\n";
  // The third statement writes H, which the first one makes, so the #CALC result must be in the
  // store before #WRITEDATA runs. The lower-case gain still finds GAIN in the listing.
  std::ofstream(TempPath("run.ols")) << "#CALC TRAN H=V(OUT)/2\n#TABULATE gain\n"
                                        "#WRITEDATA TRAN FILE=\"Half.txt\" NEW DATAONLY H@1\n";
  Data().gPendingScriptName = TempPath("run.ols");
  EXPECT_EQ(RunScriptFile(), 3);
  EXPECT_EQ(Values("H"), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
  EXPECT_NE(FindDataVector("GAIN", 1, -1, -1, -1, 1), nullptr);
  std::ifstream in(TempPath("Half.txt"));
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // DATAONLY leaves out the heading, so the file opens with the first TIME value.
  EXPECT_EQ(text.substr(0, 3), "0  ") << text;
  // The TIME values are whole numbers, so 1.5 can only be H at TIME 3.
  EXPECT_NE(text.find("1.5"), std::string::npos) << text;
  EXPECT_EQ(text.find("ORLENTA"), std::string::npos) << text;
}

}  // namespace
