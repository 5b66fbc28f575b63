// The trace options and move/delete windows over their models: what they
// show of the traces, and that their buttons reach the models. Screenshots
// for review.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "../plot_fixture.h"
#include "tests/support/gui_test_support.h"
#include "viewer/plot/trace_options.h"
#include "viewer/plot/traces_move_delete.h"
#include "viewer/plot/ui/wx_trace_dialogs.h"

namespace qv::viewer {
namespace {

// Both dialogs are driven without a user: events are sent to their controls by hand, and the list,
// the buttons and the trace records are checked after each step. The fixture loads three traces
// into two plots and lays them out, since the models read the global plot state. Edits gather in
// the model while the window is open, and the tests look at the trace records only after the
// model's Apply, called once OK has hidden the window.
class TraceDialogWindowTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Data().gCurrentAnalysis = kAnalysisTransient;
    DataVector* t = AddReal("TIME", Ramp(10, 1e-3));
    for (const char* name : {"V(IN)", "V(OUT)", "I(R1)"}) AddReal(name, Ramp(10), t);
    ASSERT_EQ(Load({"V(IN)", "V(OUT)"}, 0), 2);
    ASSERT_EQ(Load({"I(R1)"}, 1), 1);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
  }
  // The event goes to the button itself and, being a command event, climbs to the dialog if the
  // button doesn't handle it. Pumping afterwards lets queued work finish before the caller checks
  // anything.
  static void Click(wxDialog* d, int id) {
    wxWindow* button = d->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
    qvtest::PumpEvents(20);
  }
};

TEST_F(TraceDialogWindowTest, TraceOptionsShowTheFirstTraceAndStoreEdits) {
  TraceOptionsDialog model;
  model.List(0);
  wxDialog* window = CreateTraceOptionsWindow(nullptr, model);
  window->Show();
  qvtest::PumpEvents(100);
  auto* list = dynamic_cast<wxListBox*>(window->FindWindow(114));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(2), "I(R1)");
  auto* plot = dynamic_cast<wxChoice*>(window->FindWindow(103));
  auto* width = dynamic_cast<wxChoice*>(window->FindWindow(107));
  auto* label = dynamic_cast<wxTextCtrl*>(window->FindWindow(112));
  EXPECT_EQ(plot->GetStringSelection(), "Plot 1");
  EXPECT_EQ(label->GetValue(), "V(IN)");
  qvtest::SaveWindowScreenshot(window, "viewer_trace_options");

  width->SetSelection(3);
  label->SetValue("Input");
  // SetValue leaves the box marked as unmodified, so the mark that typing would set is made by
  // hand.
  label->MarkDirty();
  Click(window, 113);  // Modify
  EXPECT_EQ(list->GetString(0), "Input");
  Click(window, wxID_OK);
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(model.Apply(), 1);
  // The width code is the index of the choice made above, 3.
  EXPECT_EQ(Plots().gTraces[0]->widthCode, 3);
  EXPECT_STREQ(Plots().gTraces[0]->label, "Input");
  window->Destroy();
}

// The list holds the two traces of the first plot; I(R1) belongs to the second and isn't counted.
TEST_F(TraceDialogWindowTest, MoveDeleteListsThePlotAndCutsWithItsButtons) {
  TracesMoveDeleteDialog model;
  model.title = "Move/Delete Plot Traces";
  model.Fill();
  wxDialog* window = CreateTracesMoveDeleteWindow(nullptr, model);
  window->Show();
  qvtest::PumpEvents(100);
  EXPECT_EQ(window->GetTitle(), "Move/Delete Plot Traces");
  auto* list = dynamic_cast<wxListBox*>(window->FindWindow(102));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2u);
  EXPECT_FALSE(window->FindWindow(104)->IsEnabled());  // Cut waits for a selection
  // Plot 3 takes traces into a new plot; plot 4 cannot be chosen yet.
  EXPECT_TRUE(window->FindWindow(113)->IsEnabled());
  EXPECT_FALSE(window->FindWindow(114)->IsEnabled());
  list->SetSelection(1);
  // Selecting from code sends no event in wx, so the dialog hears of the choice only through this
  // one.
  wxCommandEvent select(wxEVT_LISTBOX, 102);
  select.SetEventObject(list);
  list->ProcessWindowEvent(select);
  EXPECT_TRUE(window->FindWindow(104)->IsEnabled());
  qvtest::SaveWindowScreenshot(window, "viewer_traces_move_delete");
  Click(window, 104);
  EXPECT_EQ(list->GetCount(), 1u);
  EXPECT_TRUE(window->FindWindow(105)->IsEnabled());
  Click(window, wxID_OK);
  EXPECT_FALSE(window->IsShown());
  model.Apply();
  // Three traces were loaded and the one cut was never pasted, so applying the model leaves two.
  EXPECT_EQ(Plots().gTraceCount, 2);
  window->Destroy();
}

}  // namespace
}  // namespace qv::viewer
