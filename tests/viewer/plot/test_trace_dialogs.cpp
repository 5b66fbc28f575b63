// The trace dialogs' rules: cut, copy and paste of traces between plots,
// deleting a plot's traces, the trace options with their colour codes, and
// Traces > Add.
#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "scripted_selection_ui.h"
#include "viewer/plot/axis_dialogs.h"
#include "viewer/plot/trace_dialogs_ui.h"
#include "viewer/plot/trace_editing.h"
#include "viewer/plot/trace_options.h"
#include "viewer/plot/traces_move_delete.h"

namespace qv::viewer {
namespace {

// Answers the trace dialogs from a test instead of from the screen. It installs itself when made
// and puts the former UI back when destroyed, so it has to live as long as the command under test
// runs. A callback that isn't set counts as Cancel, because calling an empty std::function would
// throw.
class ScriptedTraceDialogs : public TraceDialogUi {
 public:
  ScriptedTraceDialogs() : previous_(SetTraceDialogUi(this)) {}
  ~ScriptedTraceDialogs() override { SetTraceDialogUi(previous_); }
  bool RunTraceOptions(TraceOptionsDialog& d) override { return onOptions && onOptions(d); }
  bool RunTracesMoveDelete(TracesMoveDeleteDialog& d) override {
    titles.push_back(d.title);
    return onMoveDelete && onMoveDelete(d);
  }
  std::function<bool(TraceOptionsDialog&)> onOptions;
  std::function<bool(TracesMoveDeleteDialog&)> onMoveDelete;
  std::vector<std::string> titles;

 private:
  TraceDialogUi* previous_;
};

class TraceDialogTest : public testing::PlotTest {
 protected:
  // Traces 0 and 1 are V(A) and V(B) in plot 0, traces 2 and 3 the currents in plot 1, and trace 4
  // is VDB(C) in plot 2. The tests below use these numbers directly, so a change of order here
  // breaks them.
  void SetUp() override {
    PlotTest::SetUp();
    Data().gCurrentAnalysis = kAnalysisTransient;
    DataVector* t = AddReal("TIME", Ramp(10, 1e-3));
    for (const char* name : {"V(A)", "V(B)", "I(R1)", "I(R2)", "VDB(C)"}) AddReal(name, Ramp(10), t);
    ASSERT_EQ(Load({"V(A)", "V(B)"}, 0), 2);
    ASSERT_EQ(Load({"I(R1)", "I(R2)"}, 1), 2);
    ASSERT_EQ(Load({"VDB(C)"}, 2), 1);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
    ASSERT_EQ(Plots().gGraphInfo.plotCount, 3);
  }
  // The labels of each plot, in trace order.
  static std::vector<std::vector<std::string>> ByPlot() {
    std::vector<std::vector<std::string>> out(Plots().gGraphInfo.plotCount);
    for (int i = 0; i < Plots().gTraceCount; ++i) {
      const TraceRecord& t = *Plots().gTraces[i];
      // A trace with a plot index outside the counted plots is left out of the result, which is
      // why some tests check gTraceCount as well.
      if (t.plotIndex >= 0 && t.plotIndex < static_cast<int>(out.size())) out[t.plotIndex].push_back(t.label);
    }
    return out;
  }
  using Plotted = std::vector<std::vector<std::string>>;
};

TEST_F(TraceDialogTest, CutAndPasteMovesAPlotsTracesAndThePlotsAreCountedAnew) {
  TracesMoveDeleteDialog d;
  d.relayout = true;
  d.Fill();
  // shownPlot counts from 0, so this is the second plot. Cut, Copy and Paste take positions in the
  // shown plot's list, not trace numbers.
  d.shownPlot = 1;
  EXPECT_EQ(d.ListTexts(), (std::vector<std::string>{"I(R1)", "I(R2)"}));
  EXPECT_FALSE(d.PasteEnabled());
  d.Cut({0, 1});
  EXPECT_TRUE(d.ListTexts().empty());
  EXPECT_TRUE(d.PasteEnabled());
  d.shownPlot = 2;
  d.Paste();
  EXPECT_EQ(d.ListTexts(), (std::vector<std::string>{"I(R1)", "I(R2)", "VDB(C)"}));
  d.Apply();
  // Plot 2 emptied: the old plot 3 is plot 2 now.
  EXPECT_EQ(ByPlot(), (Plotted{{"V(A)", "V(B)"}, {"I(R1)", "I(R2)", "VDB(C)"}}));
  EXPECT_EQ(Plots().gTraceCount, 5);
  EXPECT_TRUE(Plots().gPlotScreen.plotScreenReady);
}

// A plot title the user typed stays when the traces move; the others are
// made anew from each plot's first trace.
TEST_F(TraceDialogTest, MovedTracesKeepTheTitlesTheUserSet) {
  AxisOptionsTable options;
  FillAxisOptionsTable(&options);
  options.entries[2].caption = "Supply currents";
  options.entries[2].changed = true;
  ApplyAxisOptions(options);
  // Copied into a string, because Apply rewrites the caption this is compared with later.
  const std::string before0 = Plots().gPlots[0].leftAxis.caption.text;
  TracesMoveDeleteDialog d;
  d.relayout = true;
  d.Fill();
  d.Cut({0});  // V(A) from plot 1 ...
  d.shownPlot = 1;
  d.Paste();  // ... to plot 2, in front of the currents
  d.Apply();
  EXPECT_EQ(ByPlot(), (Plotted{{"V(B)"}, {"V(A)", "I(R1)", "I(R2)"}, {"VDB(C)"}}));
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.caption.text, "Supply currents");
  EXPECT_STRNE(Plots().gPlots[0].leftAxis.caption.text, before0.c_str());
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "V(B)");
}

TEST_F(TraceDialogTest, CopyPasteDuplicatesAndClearDeletesForGood) {
  TracesMoveDeleteDialog d;
  d.Fill();
  d.Copy({1});
  d.Paste();  // into the same plot
  EXPECT_EQ(d.ListTexts(), (std::vector<std::string>{"V(A)", "V(B)", "V(B)"}));
  d.shownPlot = 2;
  d.ClearPlot();
  d.Apply();
  EXPECT_EQ(ByPlot(), (Plotted{{"V(A)", "V(B)", "V(B)"}, {"I(R1)", "I(R2)"}}));
  // Five traces, plus the pasted V(B), less the cleared VDB(C). The two V(B) are traces 1 and 4,
  // with the currents between them at 2 and 3.
  EXPECT_EQ(Plots().gTraceCount, 5);
  // The copy is a trace of its own on the same vectors.
  EXPECT_NE(Plots().gTraces[1], Plots().gTraces[4]);
  EXPECT_EQ(Plots().gTraces[1]->yVector, Plots().gTraces[4]->yVector);

  // Through the command: a cancel leaves the traces alone.
  ScriptedTraceDialogs ui;
  // The callback does clear a plot before it answers false, so this shows that edits stay in the
  // dialog until it is accepted.
  ui.onMoveDelete = [](TracesMoveDeleteDialog& dialog) {
    dialog.ClearPlot();
    return false;
  };
  EXPECT_EQ(ShowTracesMoveDeleteDialog("Move/Delete Plot Traces", true), 0);
  EXPECT_EQ(ui.titles.back(), "Move/Delete Plot Traces");
  EXPECT_EQ(Plots().gTraceCount, 5);
  ui.onMoveDelete = [](TracesMoveDeleteDialog& dialog) {
    dialog.shownPlot = 1;
    dialog.ClearPlot();
    return true;
  };
  EXPECT_EQ(ShowTracesMoveDeleteDialog("Add/Delete Plots", true), 1);
  EXPECT_EQ(ByPlot(), (Plotted{{"V(A)", "V(B)", "V(B)"}}));
}

TEST_F(TraceDialogTest, DeleteTraceClosesTheGap) {
  TraceRecord* last = Plots().gTraces[4];
  DeleteTrace(1);
  ASSERT_EQ(Plots().gTraceCount, 4);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(A)", "I(R1)", "I(R2)", "VDB(C)"}));
  // The same record has moved from place 4 to place 3, so a pointer to a trace outlives the
  // deletion of another, but a trace number doesn't.
  EXPECT_EQ(Plots().gTraces[3], last);
  EXPECT_EQ(FindFirstTraceOfPlot(1), 1);
  // A plot without traces answers 0 as well, so the result alone can't tell a miss from a plot
  // that begins with trace 0.
  EXPECT_EQ(FindFirstTraceOfPlot(7), 0);
}

TEST_F(TraceDialogTest, OptionsColoursBecomeTheCodesThatShowThem) {
  // The screen on black: codes 0..15 are the fixed colours, 16.. the slots.
  const int slots[12] = {14, 13, 12, 11, 10, 9, 15, 6, 5, 4, 3, 1};
  for (int i = 0; i < 16; ++i) Plots().gGraphInfo.colourMap[i] = i;
  for (int i = 0; i < 12; ++i) Plots().gGraphInfo.colourMap[16 + i] = slots[i];
  struct Case {
    const char* colour;
    // A colour held by a slot gets the slot's code, even though a fixed code shows it too: Yellow
    // sits in slot 0, giving 16, and Blue in slot 11, giving 16 + 11 = 27. Black and Gray are in
    // no slot and keep their fixed codes 0 and 8.
    int code;
  } cases[] = {{"Yellow", 16}, {"Black", 0}, {"L Red", 18}, {"Gray", 8}, {"Blue", 27}};
  for (const Case& c : cases) {
    const auto& names = TraceColourNames();
    const int colour = static_cast<int>(std::find(names.begin(), names.end(), c.colour) - names.begin());
    EXPECT_EQ(ColourCodeForColour(colour), c.code) << c.colour;
  }
}

TEST_F(TraceDialogTest, OptionsAnswerRedrawForStylesAndLayoutForAMove) {
  TraceOptionsDialog d;
  // List and plotChoice count plots from 1, with 0 listing the traces of all plots, while
  // plotIndex counts from 0. Show and Store take the position in the list, so position 0 here is
  // trace 2.
  d.List(2);
  EXPECT_EQ(d.ListTexts(), (std::vector<std::string>{"I(R1)", "I(R2)"}));
  TraceOptionRecord r = d.Show(0);
  EXPECT_EQ(r.plotChoice, 2);
  EXPECT_EQ(d.PointsText(0), "10");
  r.widthCode = 3;
  d.Store(0, r);
  EXPECT_EQ(d.Apply(), 1);
  EXPECT_EQ(Plots().gTraces[2]->widthCode, 3);
  EXPECT_EQ(Plots().gTraces[2]->plotIndex, 1);

  TraceOptionsDialog moved;
  moved.List(0);
  ASSERT_EQ(moved.listed.size(), 5u);
  TraceOptionRecord m = moved.Show(4);
  m.plotChoice = 1;
  m.label = "Gain";
  m.labelChanged = true;
  m.state = -1;
  moved.Store(4, m);
  EXPECT_EQ(moved.ListTexts()[4], "Gain");
  // The move to another plot decides the answer: 2 asks for a new layout, where the width change
  // above gave 1 for a redraw.
  EXPECT_EQ(moved.Apply(), 2);
  EXPECT_EQ(Plots().gTraces[4]->plotIndex, 0);
  EXPECT_STREQ(Plots().gTraces[4]->label, "Gain");
  EXPECT_EQ(Plots().gTraces[4]->state, kTraceHidden);

  // Nothing changed: nothing to do. An empty plot is said.
  TraceOptionsDialog idle;
  idle.List(0);
  // Storing a record just as Show gave it doesn't count as a change.
  idle.Store(0, idle.Show(0));
  EXPECT_EQ(idle.Apply(), 0);
  idle.List(8);
  EXPECT_EQ(boxes_->LastText(), "No traces in this plot");
}

TEST_F(TraceDialogTest, AnotherListChoiceAsksToSaveWhatWasStored) {
  struct Case {
    BoxAnswer answer;
    int width;   // the width trace 0 ends with
    int result;  // what OK answers
  } cases[] = {{BoxAnswer::Yes, 4, 1}, {BoxAnswer::No, 1, 0}};
  for (const Case& c : cases) {
    // The Yes pass leaves width 4 behind, so each pass starts again from 1.
    Plots().gTraces[0]->widthCode = 1;
    TraceOptionsDialog d;
    d.List(1);
    TraceOptionRecord r = d.Show(0);
    r.widthCode = 4;
    d.Store(0, r);
    boxes_->QueueAnswer(c.answer);
    d.ChangeListPlot(2);
    EXPECT_EQ(boxes_->Shown().back().caption, "New Trace List");
    EXPECT_EQ(boxes_->Shown().back().text, "Save changes to traces?");
    EXPECT_TRUE(d.records.empty());
    EXPECT_EQ(d.ListTexts(), (std::vector<std::string>{"I(R1)", "I(R2)"}));
    EXPECT_EQ(Plots().gTraces[0]->widthCode, c.width);
    // After Yes the list is already empty, yet OK still answers 1, since the saved width has to be
    // drawn. After No nothing is left to do.
    EXPECT_EQ(d.Apply(), c.result);
  }
}

TEST_F(TraceDialogTest, ApplyAllAndResetAllAskFirst) {
  TraceOptionsDialog d;
  d.List(1);
  TraceOptionRecord style = d.Show(0);
  style.lineType = 4;
  style.marker = 2;
  boxes_->QueueAnswer(BoxAnswer::No);
  d.ApplyAll(style);
  EXPECT_EQ(boxes_->Shown().back().caption, "Apply All Traces");
  EXPECT_FALSE(d.anyChange);
  // No answer is queued this time, and the box's default lets the change through.
  d.ApplyAll(style);
  EXPECT_EQ(d.Apply(), 1);
  EXPECT_EQ(Plots().gTraces[0]->lineType, 4);
  EXPECT_EQ(Plots().gTraces[1]->marker, 2);
  // The style came from V(A)'s record, but only its looks are spread; each trace keeps its own
  // label.
  EXPECT_STREQ(Plots().gTraces[1]->label, "V(B)");

  d.ResetAll();
  EXPECT_EQ(boxes_->Shown().back().caption, "Reset All Traces");
  // Read without another Apply: the reset reaches the traces at once. Colours stay distinct, with
  // the first trace back at code 16 and the second at another.
  EXPECT_EQ(Plots().gTraces[0]->marker, 0);
  EXPECT_EQ(Plots().gTraces[0]->colourCode, 16);
  EXPECT_NE(Plots().gTraces[1]->colourCode, 16);
}

TEST_F(TraceDialogTest, AddTracesPutsNewTracesInTheTargetPlot) {
  testing::ScriptedSelectionUi ui;
  ui.onAnalysis = [](AnalysisSourceChoice&) { return true; };
  ui.onPlotVariables = [](PlotVariablesDialog& d) {
    testing::SelectEntries(d, {"V(B)"});
    d.Add(false, true);
    return true;
  };
  // The target plot counts from 1, so 3 becomes plotIndex 2. V(B) is already drawn as trace 1, and
  // the new trace is appended after the others as trace 5.
  EXPECT_EQ(AddTracesCommand(3), 1);
  EXPECT_EQ(ui.plotVariableTitles.back(), "SELECT ADD TRACES VARIABLES");
  ASSERT_EQ(Plots().gTraceCount, 6);
  EXPECT_EQ(Plots().gTraces[5]->plotIndex, 2);
  // Line type 0 draws no line, so the added trace must have been given a style.
  EXPECT_NE(Plots().gTraces[5]->lineType, 0);
  ui.onPlotVariables = [](PlotVariablesDialog&) { return false; };
  EXPECT_EQ(AddTracesCommand(0), 0);
  EXPECT_EQ(Plots().gTraceCount, 6);
}

}  // namespace
}  // namespace qv::viewer
