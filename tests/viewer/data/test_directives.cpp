/*
 * Checks how # statements in simulator input are recognised, acted on or queued, and how user
 * parameters and script files are read. A statement reaches the dispatcher both in upper case, for
 * keywords, and as written, for text whose case matters. Measure, calc and data statements go to a
 * linked list that is run later; others, such as the subtitle and parameter statements, change the
 * shared viewer state at once. That state is reached through Data(), and messages are read back
 * from the recorded boxes.
 */
#include "viewer/data/directives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

class DirectivesTest : public qvtest::ViewerStoreTest {
 protected:
  // Passes the upper-case copy and the original together, as the dispatcher expects. Both have the
  // same length, so the one size serves for either.
  int Dispatch(const std::string& line) {
    std::string upper = qv::Upper(line);
    return DispatchDirective(upper.c_str(), line.c_str(), static_cast<int>(line.size()));
  }
  std::vector<std::pair<int, std::string>> Deferred() {
    std::vector<std::pair<int, std::string>> out;
    for (DeferredDirective* d = Data().gDeferredHead; d; d = d->next) out.emplace_back(d->kind, d->text);
    return out;
  }
};

TEST_F(DirectivesTest, DeferredStatementsKeepTheirOrder) {
  EXPECT_EQ(Dispatch("#MEASURE TRAN\tMAX V(OUT)"), 1);
  EXPECT_EQ(Dispatch("#calc v(x)=v(1)*2"), 1);
  EXPECT_EQ(Dispatch("#MEASURE TRAN\tMAX V(OUT)"), 1);  // a duplicate is dropped
  EXPECT_EQ(Dispatch("#DATA TRAN LIMIT V(1)"), 1);
  EXPECT_EQ(Dispatch("#DATA TRAN LIMIT V(1)"), 1);  // #DATA is never dropped
  auto d = Deferred();
  ASSERT_EQ(d.size(), 4u);
  // The queued text is normalised: the tab became a space, and the lower-case #calc line below is
  // stored in upper case.
  EXPECT_EQ(d[0], std::make_pair(static_cast<int>(kDeferredMeasure), std::string("#MEASURE TRAN MAX V(OUT)")));
  EXPECT_EQ(d[1], std::make_pair(static_cast<int>(kDeferredCalc), std::string("#CALC V(X)=V(1)*2")));
  EXPECT_EQ(d[2].first, kDeferredData);
  EXPECT_EQ(d[3].first, kDeferredData);
  EXPECT_EQ(RunDeferredDirectives(), 4);
  EXPECT_EQ(Data().gDeferredCount, 4);  // kept after running
  // The caller fills in the appended record itself. Kind 9 is unknown, so the run reports it and
  // still counts 4, although the list now holds 5.
  DeferredDirective* odd = AppendDeferredDirective();
  odd->kind = 9;
  std::strcpy(odd->text, "#ODD");
  EXPECT_EQ(RunDeferredDirectives(), 4);
  EXPECT_EQ(boxes().LastText(), "Unknown postprocessor directive:\n#ODD");
  ClearDirectiveState();
  EXPECT_EQ(Data().gDeferredHead, nullptr);

  // Statements that act at once are recognised and not deferred.
  for (const char* line : {"#AUTOPLOT TRAN V(OUT)", "#TABULATE V(OUT)", "#WRITEDATA OUT.TXT V(1)"}) {
    EXPECT_EQ(Dispatch(line), 1) << line;
  }
  EXPECT_EQ(Data().gDeferredCount, 0);
  // The keyword has to end where the name ends; a longer word that merely starts with it is not a
  // statement.
  EXPECT_EQ(Dispatch("#AUTOPLOTX"), 0);
  EXPECT_EQ(Dispatch("* comment"), 0);
}

TEST_F(DirectivesTest, SubtitleRevisionAndComment) {
  Dispatch("#SUBTITLE \"Gain stage\" rest");
  EXPECT_EQ(Data().gListingInfo.subtitle, "Gain stage");
  EXPECT_FALSE(Data().gSubtitleRequest.pending);
  // Two numbers instead of a quoted text ask for columns of a line that is yet to come, so the
  // request stays pending.
  Dispatch("#SUBTITLE 5 20");
  EXPECT_TRUE(Data().gSubtitleRequest.pending);
  EXPECT_EQ(Data().gSubtitleRequest.firstColumn, 5);
  EXPECT_EQ(Data().gSubtitleRequest.lastColumn, 20);
  // A last column beyond the line resets the whole range to 0 through 125; the 30 is dropped too,
  // not just the 200.
  Dispatch("#SUBTITLE 30,200");
  EXPECT_EQ(Data().gSubtitleRequest.firstColumn, 0);  // beyond the line
  EXPECT_EQ(Data().gSubtitleRequest.lastColumn, 125);

  Dispatch("#REVISION: Rev B, 16-Dec-2026");
  EXPECT_EQ(Data().gListingInfo.revision, "Rev B, 16-Dec-2026");

  Dispatch("#COMMENT");
  EXPECT_EQ(Data().gListingInfo.comment, " ");
  Dispatch("#COMMENT   first build");
  EXPECT_EQ(Data().gListingInfo.comment, "first build");
  // The outer quotes are removed and the inner ones kept, so the text ends at the last quote
  // rather than the next one.
  Dispatch("#COMMENT \"Quoted \"text\" here\"");
  EXPECT_EQ(Data().gListingInfo.comment, "Quoted \"text\" here");
}

TEST_F(DirectivesTest, ParametersAndAnalysisWords) {
  EXPECT_EQ(Dispatch("#PARAM RL=1K CL=10P"), 1);
  double v = 0;
  EXPECT_EQ(FindUserParameter("rl", &v), 1);
  EXPECT_EQ(v, 1000);
  EXPECT_EQ(FindUserParameter("CL", &v), 1);
  EXPECT_DOUBLE_EQ(v, 1e-11);
  EXPECT_EQ(ParseParamDirective("#PARAM 5=3"), 0);
  EXPECT_EQ(ParseParamDirective("#PARAM RL=2K"), 1);  // a second entry; the first is found
  EXPECT_EQ(FindUserParameter("RL", &v), 1);
  EXPECT_EQ(v, 1000);
  // The result is 1 for a new name, 0 for one already in the table and -1 when the table is full.
  EXPECT_EQ(AddUserParameter("RL", 5), 0);
  EXPECT_EQ(AddUserParameter("A_VERY_LONG_PARAMETER_NAME_OVER_31", 5), 1);
  // Names are cut to 31 characters.
  EXPECT_EQ(Data().gUserParameters[Data().gUserParameterCount - 1].name.size(), 31u);
  while (Data().gUserParameterCount < kMaxUserParameters) AddUserParameter(("P" + std::to_string(Data().gUserParameterCount)).c_str(), 1);
  EXPECT_EQ(AddUserParameter("FULL", 1), -1);
  EXPECT_EQ(ParseParamDirective("#PARAM X=1"), 0);
  EXPECT_EQ(boxes().LastText(), "Number of user parameters exceed - rest ignored");

  EXPECT_EQ(AnalysisKindFromWord("TRAN", 0), kAnalysisTransient);
  EXPECT_EQ(AnalysisKindFromWord("FOURIER", 0), kAnalysisFourier);
  EXPECT_EQ(AnalysisKindFromWord("ASCII", 0), kAnalysisOther);
  // The words are matched in upper case only, so tran is refused. The 1 passed here goes with the
  // message box.
  EXPECT_EQ(AnalysisKindFromWord("tran", 1), -1);
  EXPECT_EQ(boxes().LastText(), "Invalid analysis type tran specified");
}

TEST_F(DirectivesTest, UserParameterBlockOfAListing) {
  std::FILE* f = std::tmpfile();
  // The heading and its dashed line are skipped, and a value may follow its name with or without
  // an equals sign. The .TEMP line after the blank one is not taken as a parameter, which leaves
  // two.
  std::fputs(" NAME         VALUE\n ----         -----\n RLOAD        1.0000E+03\n GAIN = 20\n\n .TEMP 27\n", f);
  std::rewind(f);
  std::string last;
  EXPECT_EQ(ReadUserParameterBlock(f, &last), 0);
  EXPECT_EQ(Data().gUserParameterCount, 2);
  double v = 0;
  EXPECT_EQ(FindUserParameter("GAIN", &v), 1);
  EXPECT_EQ(v, 20);
  std::fclose(f);
}

TEST_F(DirectivesTest, RunscriptNamesTheScriptAndScriptsRun) {
  std::string script = TempPath("My Script.ols");
  // The path keeps its mixed case because it is taken from the original line, not the upper-case
  // copy.
  Dispatch("#RUNSCRIPT \"" + script + "\"");
  EXPECT_EQ(Data().gPendingScriptName, script);
  Dispatch("#RUNSCRIPT");
  EXPECT_EQ(boxes().LastText(), "Invalid #RUNSCRIPT statement:\n#RUNSCRIPT");

  std::FILE* f = std::fopen(script.c_str(), "w");
  std::fputs("  #AUTOPLOT TRAN V(OUT)\n#CALC X=1\n#DATA TRAN LIMIT V(1)\n#SUBTITLE \"From script\"\n"
             "#WRITEDATA OUT.TXT V(1)\nplain text\n",
             f);
  std::fclose(f);
  // The four are #AUTOPLOT, despite its leading spaces, #CALC, #SUBTITLE and #WRITEDATA. The plain
  // text line is passed over.
  EXPECT_EQ(RunScriptFile(), 4);  // #DATA is no script statement
  EXPECT_EQ(Data().gListingInfo.subtitle, "From script");
  Data().gPendingScriptName = TempPath("missing.ols");
  EXPECT_EQ(RunScriptFile(), 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open script file " + TempPath("missing.ols"));
}

}  // namespace
