/*
 * Checks how #AUTOPLOT statements fill the working set-up in Data().gAutoplotSetup and how that
 * set-up becomes the active one. The word splitter is tested on its own; the other tests mostly
 * parse whole statements and read back the variable list, the axis options, the chart and FFT
 * flags and the X requests. Statements add up in this shared state within a test, so the order of
 * the Parse calls matters. The last test follows the life of the active copy through commit,
 * apply, clear and free. Warnings and errors are caught as scripted message boxes.
 */
#include "viewer/data/autoplot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_box.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"

namespace {

using namespace qv::viewer;

// gtest builds a new fixture object for each test, so the scoped viewer state and the scripted
// boxes begin and end with the test. Members are destroyed in reverse order, which ends the box
// script before the viewer state.
class AutoplotParserTest : public ::testing::Test {
 protected:
  // The parser takes the statement twice, in upper case and as written. Keywords and names can be
  // matched in the first while label text keeps its case from the second.
  static void Parse(const std::string& line) { ParseAutoplotStatement(qv::Upper(line).c_str(), line.c_str()); }
  static std::vector<const AutoplotVariable*> Variables() {
    std::vector<const AutoplotVariable*> out;
    for (const AutoplotVariable* v = Data().gAutoplotSetup.head; v; v = v->next) out.push_back(v);
    return out;
  }
  // The splitter reports start and length positions in the line, so the words are cut from the
  // same string that was split. The array size is passed as the limit, here 32 words.
  static std::vector<std::string> Words(const std::string& line) {
    AutoplotWord words[32];
    int n = SplitAutoplotWords(line.c_str(), words, 32);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(line.substr(words[i].start, words[i].length));
    return out;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : boxes_->Shown()) out.push_back(b.text);
    return out;
  }

  ScopedViewerState state_;
  qv::ScopedScriptedMessages boxes_;
};

TEST_F(AutoplotParserTest, WordsKeepBracketsBracesAndQuotesTogether) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Words("#AUTOPLOT  TRAN 1 V(OUT) V(IN)"), (V{"#AUTOPLOT", "TRAN", "1", "V(OUT)", "V(IN)"}));
  // Commas and tabs part words like spaces do, but not inside brackets or braces: "V(A, B)" stays
  // one word with its comma and space.
  EXPECT_EQ(Words("#AUTOPLOT ,\tV(A, B)  {V(A) - V(B)}"), (V{"#AUTOPLOT", "V(A, B)", "{V(A) - V(B)}"}));
  EXPECT_EQ(Words("#AUTOPLOT XLABEL=\"Time (s), scaled\" DB[{V(OUT)/V(IN)}]"),
            (V{"#AUTOPLOT", "XLABEL=\"Time (s), scaled\"", "DB[{V(OUT)/V(IN)}]"}));
  // A closing bracket that never opened does not drive the depth below zero.
  EXPECT_EQ(Words("#AUTOPLOT ) A B"), (V{"#AUTOPLOT", ")", "A", "B"}));
  // A comment after ";" (the trace description the schematic editor writes).
  EXPECT_EQ(Words("#AUTOPLOT  AC 1 VDB(OUT)  ;gain and more"), (V{"#AUTOPLOT", "AC", "1", "VDB(OUT)"}));
  // An unclosed quote keeps the rest of the line in one word.
  EXPECT_EQ(Words("#AUTOPLOT YLABEL=\"Gain dB"), (V{"#AUTOPLOT", "YLABEL=\"Gain dB"}));
  // Words are cut at 512 characters.
  std::string longWord(600, 'A');
  EXPECT_EQ(Words("#AUTOPLOT " + longWord)[1].size(), 512u);
}

TEST_F(AutoplotParserTest, PlotNumberAndAnalysisWordInEitherOrder) {
  Parse("#AUTOPLOT 2 TRAN V(OUT)");
  Parse("#AUTOPLOT TRAN 3 V(IN)");
  Parse("#AUTOPLOT 9 V(X)");  // 9 is no plot number: a variable
  auto v = Variables();
  // Three statements give four variables, because the 9 of the third is taken as a name beside
  // V(X).
  ASSERT_EQ(v.size(), 4u);
  EXPECT_STREQ(v[0]->request.variableName, "V(OUT)");
  // plotIndex counts from 0 while the statement counts from 1, so plot 2 is stored as 1. A
  // statement without a plot number stores -1, as checked for V(X) below.
  EXPECT_EQ(v[0]->request.plotIndex, 1);
  EXPECT_EQ(v[0]->analysisKind, kAnalysisTransient);
  EXPECT_EQ(v[1]->request.plotIndex, 2);
  EXPECT_EQ(v[1]->analysisKind, kAnalysisTransient);
  EXPECT_STREQ(v[2]->request.variableName, "9");
  EXPECT_STREQ(v[3]->request.variableName, "V(X)");
  EXPECT_EQ(v[3]->analysisKind, -1);
  EXPECT_EQ(v[3]->request.plotIndex, -1);
  EXPECT_EQ(Data().gAutoplotSetup.statementCount, 3);
  // The two variables given without an analysis count for the transient and AC kinds but not for
  // noise. Transient therefore has its own 2 plus these 2, and AC has just the 2.
  EXPECT_EQ(Data().gAutoplotSetup.kindVariableCounts[kAnalysisTransient], 2 + 2);
  EXPECT_EQ(Data().gAutoplotSetup.kindVariableCounts[kAnalysisAc], 2);
  EXPECT_EQ(Data().gAutoplotSetup.kindVariableCounts[kAnalysisNoise], 0);
  // The first two statements name TRAN and raise its use count; the third names no analysis and
  // leaves it alone.
  EXPECT_EQ(Data().gAutoplotSetup.analysis[kAnalysisTransient].useCount, 2);
}

TEST_F(AutoplotParserTest, TheSchematicEditorsLinesParse) {
  Parse("#AUTOPLOT AC  XLOG YLOG XAXIS=(10,100000,0)");
  Parse("#AUTOPLOT AC XLABEL=\"Frequency\"");
  Parse("#AUTOPLOT  AC 1 YLABEL=\"Gain\" ");
  Parse("#AUTOPLOT  AC 1 VDB(OUT)  ;gain");
  const AutoplotAnalysisOptions& ac = Data().gAutoplotSetup.analysis[kAnalysisAc];
  // In the option arrays slot 0 is the X axis and slots 1 to 8 are the plots, one higher than
  // plotIndex. YLOG came without a plot number, so it reaches all eight plots, while YLABEL after
  // "AC 1" reaches slot 1 alone.
  EXPECT_EQ(ac.axes[0].log, 1);
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(ac.axes[p].log, 1) << p;
  // A tick of 0 warns and the limits still apply with five ticks.
  EXPECT_EQ(ac.axes[0].limitsSet, 1);
  EXPECT_DOUBLE_EQ(ac.axes[0].minimum, 10);
  EXPECT_DOUBLE_EQ(ac.axes[0].maximum, 100000);
  EXPECT_EQ(ac.axes[0].tickCount, 5);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"WARNING:\nInvalid #AUTOPLOT axis limits tick value option:\nXAXIS=(10,100000,0)"});
  EXPECT_STREQ(ac.axes[0].label, "Frequency");
  EXPECT_STREQ(ac.axes[1].label, "Gain");
  EXPECT_STREQ(ac.axes[2].label, "");
  auto v = Variables();
  // Of the four statements just the last lists a variable, and the text after ";" adds none. The
  // statement count still rises to 4, since option statements count too.
  ASSERT_EQ(v.size(), 1u);
  EXPECT_STREQ(v[0]->request.variableName, "VDB(OUT)");
  EXPECT_EQ(v[0]->request.plotIndex, 0);
  EXPECT_EQ(v[0]->analysisKind, kAnalysisAc);
  EXPECT_EQ(Data().gAutoplotSetup.statementCount, 4);
  // The engine fixture's lines.
  Parse("#AUTOPLOT TRAN  XAXIS=(0,0.005,0.001)");
  Parse("#AUTOPLOT  TRAN 1 V(OUT) V(IN)  ;response");
  const AxisOption& x = Data().gAutoplotSetup.analysis[kAnalysisTransient].axes[0];
  // The tick count follows from the limits and the step: 0.005 / 0.001 = 5.
  EXPECT_EQ(x.tickCount, 5);
  EXPECT_DOUBLE_EQ(x.tickStep, 0.001);
  // The two transient variables join VDB(OUT) in the same list, whatever their analysis.
  EXPECT_EQ(Variables().size(), 3u);
}

TEST_F(AutoplotParserTest, AxisLimitOptions) {
  struct Case {
    const char* option;
    bool accepted;
    double step;
    int count;
    const char* message;
  };
  // Without a usable step the range is cut into five ticks, so (0,10) gives a step of 2. A given
  // step sets the count: (2m - 1m) / 0.25m = 4. A bad step, such as 0.01, which would need 1000
  // ticks over 0 to 10, costs a warning but keeps the limits. Too few values, text that is no
  // number, or a maximum not above the minimum rejects the whole option.
  const Case cases[] = {
      {"XAXIS=(0,10)", true, 2, 5, nullptr},
      {"XAXIS=(1m 2m 0.25m)", true, 0.25e-3, 4, nullptr},
      {"XAXIS=(0,10,0.01)", true, 2, 5, "WARNING:\nInvalid #AUTOPLOT axis limits tick value option:\nXAXIS=(0,10,0.01)"},
      {"XAXIS=(0,10,-1)", true, 2, 5, "WARNING:\nInvalid #AUTOPLOT axis limits tick value option:\nXAXIS=(0,10,-1)"},
      {"XAXIS=(5)", false, 0, 0, "ERROR:\nInvalid #AUTOPLOT axis limits option:\nXAXIS=(5)"},
      {"XAXIS=(A,B)", false, 0, 0, "ERROR:\nInvalid #AUTOPLOT axis limits option:\nXAXIS=(A,B)"},
      {"XAXIS=(3,3)", false, 0, 0, "ERROR:\nInvalid #AUTOPLOT axis limit values in option:\nXAXIS=(3,3)"},
      {"XAXIS=(5,1,1)", false, 0, 0, "ERROR:\nInvalid #AUTOPLOT axis limit values in option:\nXAXIS=(5,1,1)"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because LastText would otherwise still return the message of the case
    // before. The cases without a message expect an empty text, which proves that no box was
    // shown.
    boxes_->Clear();
    AxisOption option;
    EXPECT_EQ(ParseAxisLimitsOption(c.option, &option), c.accepted) << c.option;
    EXPECT_EQ(option.limitsSet, c.accepted ? 1 : 0) << c.option;
    if (c.accepted) {
      EXPECT_NEAR(option.tickStep, c.step, 1e-12) << c.option;
      EXPECT_EQ(option.tickCount, c.count) << c.option;
    }
    EXPECT_EQ(boxes_->LastText(), c.message ? c.message : "") << c.option;
  }
  // A dropped option leaves the axis alone and the statement goes on.
  Parse("#AUTOPLOT TRAN XAXIS=(1) YLOG V(A)");
  const AutoplotAnalysisOptions& t = Data().gAutoplotSetup.analysis[kAnalysisTransient];
  EXPECT_EQ(t.axes[0].limitsSet, 0);
  EXPECT_EQ(t.axes[3].log, 1);
  EXPECT_EQ(Variables().size(), 1u);
}

TEST_F(AutoplotParserTest, LabelsTitleOnePlotOrAllAndKeepTheirCase) {
  // Options given without an analysis go to the global axes, and without a plot number to all
  // eight plots. The statement for plot 3 then replaces that one label and leaves its neighbours
  // as they were.
  Parse("#AUTOPLOT YLABEL=\"All Plots\"");
  for (int p = 1; p <= 8; ++p) EXPECT_STREQ(Data().gAutoplotSetup.global[p].label, "All Plots") << p;
  Parse("#AUTOPLOT 3 YLABEL=\"Third, (only)\"");
  EXPECT_STREQ(Data().gAutoplotSetup.global[3].label, "Third, (only)");
  EXPECT_STREQ(Data().gAutoplotSetup.global[2].label, "All Plots");
  Parse("#AUTOPLOT XLABEL=\"Time in ms");  // no closing quote: to the end of the word
  EXPECT_STREQ(Data().gAutoplotSetup.global[0].label, "Time in ms");
  Parse("#AUTOPLOT XLABEL=\"\"");  // empty: dropped
  EXPECT_STREQ(Data().gAutoplotSetup.global[0].label, "Time in ms");
  Parse("#AUTOPLOT XLABEL=\"" + std::string(80, 'x') + "\"");
  // A label keeps at most 63 characters, so 80 are cut to 63.
  EXPECT_EQ(std::string(Data().gAutoplotSetup.global[0].label), std::string(63, 'x'));
  EXPECT_EQ(Data().gAutoplotSetup.head, nullptr);
}

TEST_F(AutoplotParserTest, ChartWordsAndFftParts) {
  Parse("#AUTOPLOT FFT(DB,P) V(OUT)");
  const int* f = Data().gAutoplotSetup.fftPartFlags;
  EXPECT_EQ(Data().gAutoplotSetup.fftFlags[kAnalysisAc], 1);
  // The sum of 2, with the two checks below, shows that the magnitude flag stays off when parts
  // are named. With empty brackets, as in FFT() further down, magnitude is the part chosen.
  EXPECT_EQ(f[kPartDb] + f[kPartPhase] + f[kPartMagnitude], 2);
  EXPECT_EQ(f[kPartDb], 1);
  EXPECT_EQ(f[kPartPhase], 1);
  // No analysis word was given: FFT itself puts the variable under AC, as SMITHCHART does below.
  EXPECT_EQ(Variables()[0]->analysisKind, kAnalysisAc);
  FreeAutoplotSetup();
  Parse("#AUTOPLOT FFT() V(OUT)");
  EXPECT_EQ(Data().gAutoplotSetup.fftPartFlags[kPartMagnitude], 1);
  FreeAutoplotSetup();
  Parse("#AUTOPLOT SMITHCHART S11");
  EXPECT_EQ(Data().gAutoplotSetup.chartKind, kAutoplotSmith);
  EXPECT_EQ(Variables()[0]->analysisKind, kAnalysisAc);
  // Statements add to the set-up, so it is emptied here; otherwise Variables()[0] would still be
  // S11 from the statement before.
  FreeAutoplotSetup();
  Parse("#AUTOPLOT HISTOGRAM TRAN V(OUT)");  // the analysis may follow
  EXPECT_EQ(Data().gAutoplotSetup.chartKind, kAutoplotHistogram);
  EXPECT_EQ(Variables()[0]->analysisKind, kAnalysisTransient);
}

TEST_F(AutoplotParserTest, VariableForms) {
  Parse("#AUTOPLOT TRAN V(OUT)@3 {V(A)-V(B)} VOUT2={V(OUT)^2} V(X)@20000");
  Parse("#AUTOPLOT AC DB[{V(OUT)/V(IN)}] G=P[{V(OUT)/V(IN)}] DB[{H=V(OUT)/V(IN)}] {V(OUT)}");
  auto v = Variables();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_STREQ(v[0]->request.variableName, "V(OUT)");
  EXPECT_EQ(v[0]->request.run, 3);
  // A bare expression keeps its braces in the name and loses them in the expression. With a name
  // in front, as in VOUT2={...}, that name is used and also leads the expression text.
  EXPECT_STREQ(v[1]->request.variableName, "{V(A)-V(B)}");
  EXPECT_STREQ(v[1]->request.expression, "V(A)-V(B)");
  EXPECT_EQ(v[1]->request.partCode, -1);
  EXPECT_STREQ(v[2]->request.variableName, "VOUT2");
  EXPECT_STREQ(v[2]->request.expression, "VOUT2=V(OUT)^2");
  EXPECT_STREQ(v[3]->request.variableName, "V(X)");
  // The suffix is cut from the name even when its run number is not accepted: @20000 leaves run 0,
  // where @3 above gave run 3.
  EXPECT_EQ(v[3]->request.run, 0);

  EXPECT_STREQ(v[4]->request.variableName, "DB[{V(OUT)/V(IN)}]");
  // acBaseName names the complex quantity and partCode the part taken from it. G=P[...] changes
  // the shown name but keeps the same base, while a name inside the braces, as in {H=...}, becomes
  // the base, and the variable is then called DB[H].
  EXPECT_STREQ(v[4]->request.acBaseName, "{V(OUT)/V(IN)}");
  EXPECT_STREQ(v[4]->request.expression, "V(OUT)/V(IN)");
  EXPECT_EQ(v[4]->request.partCode, kPartDb);
  EXPECT_STREQ(v[5]->request.variableName, "G");
  EXPECT_STREQ(v[5]->request.acBaseName, "{V(OUT)/V(IN)}");
  EXPECT_EQ(v[5]->request.partCode, kPartPhase);
  EXPECT_STREQ(v[6]->request.variableName, "DB[H]");
  EXPECT_STREQ(v[6]->request.acBaseName, "H");
  EXPECT_STREQ(v[6]->request.expression, "H=V(OUT)/V(IN)");
  // An AC expression without a part plots its magnitude.
  EXPECT_STREQ(v[7]->request.expression, "V(OUT)");
  EXPECT_EQ(v[7]->request.partCode, kPartMagnitude);

  // Expressions that name runs themselves are evaluated once.
  Parse("#AUTOPLOT TRAN {V(OUT)@2-V(OUT)@1}");
  EXPECT_EQ(Variables().back()->request.run, -1);
  // Long expressions get a shortened name.
  std::string body(70, 'A');
  // The brace, 55 characters and the closing "..}" make 59 characters in place of 72. Text that
  // already has a part wrapper gets no braces, and a named expression is reduced to its name
  // without the blanks before "=".
  EXPECT_EQ(AutoplotExpressionName(body), "{" + body.substr(0, 55) + "..}");
  EXPECT_EQ(AutoplotExpressionName("DB[V(OUT)]"), "DB[V(OUT)]");
  EXPECT_EQ(AutoplotExpressionName("GAIN  =V(OUT)"), "GAIN");
}

TEST_F(AutoplotParserTest, DuplicatesAreListedOnce) {
  Parse("#AUTOPLOT TRAN V(OUT) V(OUT)");
  Parse("#AUTOPLOT TRAN V(OUT)");
  Parse("#AUTOPLOT 2 TRAN V(OUT)");  // another plot
  Parse("#AUTOPLOT TRAN X={V(A)}");
  Parse("#AUTOPLOT TRAN X={V(A)}");
  Parse("#AUTOPLOT TRAN Y={V(A)} Y={V(A)} Y={V(B)}");  // same name, another expression
  auto v = Variables();
  // The four are V(OUT), V(OUT) on plot 2, Y=V(A) and Y=V(B). A repeat must match in plot and
  // expression as well as name to be dropped. The X={V(A)} statements are requests for the X
  // variable and never enter this list.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1]->request.plotIndex, 1);
  EXPECT_STREQ(v[2]->request.expression, "Y=V(A)");
  EXPECT_STREQ(v[3]->request.expression, "Y=V(B)");
  EXPECT_EQ(Data().gAutoplotSetup.kindVariableCounts[kAnalysisTransient], 4);
}

TEST_F(AutoplotParserTest, XVariableRequests) {
  Parse("#AUTOPLOT DC X=V(IN)");
  EXPECT_STREQ(Data().gAutoplotSetup.xRequests[kAnalysisDcSweep].variableName, "V(IN)");
  EXPECT_STREQ(Data().gAutoplotSetup.xRequests[kAnalysisTransient].variableName, "");
  EXPECT_EQ(Data().gAutoplotSetup.analysis[kAnalysisDcSweep].useCount, 0);  // X= is no option use
  // The first "=" belongs to the X request and the second names the expression, hence VX. Given
  // without an analysis, the request fills every kind's slot and replaces the V(IN) set for the DC
  // sweep above.
  Parse("#AUTOPLOT X=VX={V(IN)*2}");
  for (int k = 0; k < kAnalysisKindSlots; ++k) {
    EXPECT_STREQ(Data().gAutoplotSetup.xRequests[k].variableName, "VX") << k;
    EXPECT_STREQ(Data().gAutoplotSetup.xRequests[k].expression, "VX=V(IN)*2") << k;
  }
  Parse("#AUTOPLOT TRAN X={V(IN)@2}");
  EXPECT_EQ(Data().gAutoplotSetup.xRequests[kAnalysisTransient].run, -1);
}

TEST_F(AutoplotParserTest, CommitAndApplyOptions) {
  EXPECT_EQ(CommitAutoplotSetup(), 0);  // nothing to commit
  Parse("#AUTOPLOT YAXIS=(0,1)");
  Parse("#AUTOPLOT TRAN 2 YLOG YAXIS=(-1,1,0.5) YLABEL=\"Out\"");
  Parse("#AUTOPLOT TRAN 1 V(OUT) V(IN)");
  // The result is the number of variables committed, not the three statements.
  EXPECT_EQ(CommitAutoplotSetup(), 2);
  ASSERT_NE(Data().gActiveAutoplot.head, nullptr);
  EXPECT_NE(Data().gActiveAutoplot.head, Data().gAutoplotSetup.head);  // a copy
  EXPECT_EQ(Data().gActiveAutoplot.kindVariableCounts[kAnalysisTransient], 2);
  EXPECT_EQ(Data().gActiveAutoplot.global[1].limitsSet, 1);

  Data().gCurrentAnalysis = kAnalysisAc;  // no options for AC
  EXPECT_EQ(ApplyAutoplotAxisOptions(), 0);
  Data().gCurrentAnalysis = kAnalysisTransient;
  // Applying lays the options of the current analysis over the active global ones. Plot 2 had
  // limits 0 to 1 from the first statement and now gets -1 to 1 with (1 + 1) / 0.5 = 4 ticks, so
  // gCurrentAnalysis must be set before the call.
  EXPECT_EQ(ApplyAutoplotAxisOptions(), 1);
  const AxisOption& p2 = Data().gActiveAutoplot.global[2];
  EXPECT_EQ(p2.log, 1);
  EXPECT_DOUBLE_EQ(p2.minimum, -1);
  EXPECT_EQ(p2.tickCount, 4);
  EXPECT_STREQ(p2.label, "Out");
  EXPECT_DOUBLE_EQ(Data().gActiveAutoplot.global[1].minimum, 0);  // the global option stays

  ClearActiveAxisOptions();
  EXPECT_EQ(Data().gActiveAutoplot.global[1].limitsSet, 0);
  FreeActiveAutoplot();
  EXPECT_EQ(Data().gActiveAutoplot.head, nullptr);
  EXPECT_EQ(Data().gAutoplotSetup.variableCount, 2);  // the working set-up stays
}

}  // namespace
