// The simulation set-up dialogs in real windows: each opens with the
// set-up's values (a screenshot of each for review), takes what is typed
// and clicked through its controls' own events, and OK stores it.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "schematic/model/schematic_state.h"
#include "schematic/shell/analysis_dialogs.h"
#include "schematic/shell/autoplot_dialogs.h"
#include "schematic/shell/output_dialogs.h"
#include "schematic/shell/simulation_setup_dialog.h"
#include "schematic/shell/ui/setup_form_window.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/support/dialog_events.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

using qvtest::Type;

using qvtest::Click;

// SetSelection changes the control without sending an event, so the wxEVT_CHOICE a user's pick
// would cause is built and processed here. That makes the dialog's own handler run. If the id is
// no wxChoice, the assertion ends this helper only and the calling step goes on.
void Choose(wxWindow* dialog, int id, int index) {
  auto* choice = wxDynamicCast(dialog->FindWindow(id), wxChoice);
  ASSERT_NE(choice, nullptr) << id;
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  choice->GetEventHandler()->ProcessEvent(event);
}

// Runs the dialogs from a queue of steps instead of modally. A test queues one step for each
// window, in the order the windows open, and then calls the dialog function. The runner set in
// SetUp takes one step for each window, acts on it, presses OK and hands the result back to that
// function.
class SetupDialogWindowsTest : public SetupDialogFixture {
 protected:
  struct Step {
    std::string shot;
    std::function<void(SetupFormWindow&)> act;
  };
  void SetUp() override {
    SetupDialogFixture::SetUp();
    SetSetupDialogRunner([this](void* owner, SetupDialogModel& model) {
      // A dialog no step was queued for fails the test and returns 0, the same result as a refused
      // OK, so the run goes on without waiting for input.
      if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << model.Layout().title;
        return 0;
      }
      // The step leaves the queue before it acts, because its act may open a further dialog. That
      // calls this runner again from inside act, and the inner call must find its own step at the
      // front.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      auto* window = new SetupFormWindow(static_cast<wxWindow*>(owner), model);
      window->Show();
      // Let the window paint before its screenshot is taken.
      qvtest::PumpEvents(150);
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(window, "schematic_setup_" + step.shot).empty());
      step.act(*window);
      // OK can be refused. The step then fails under its screenshot name, and the dialog function
      // gets 0 instead of 1.
      bool ok = window->PressOk();
      EXPECT_TRUE(ok) << step.shot;
      // wxWidgets deletes a top-level window later, not within Destroy, so events are pumped to
      // let it go before the next dialog opens.
      window->Destroy();
      qvtest::PumpEvents(20);
      return ok ? 1 : 0;
    });
  }
  // Must be called before the dialog function, also for a dialog opened from within another one.
  void Expect(const std::string& shot, std::function<void(SetupFormWindow&)> act) {
    steps_.push_back({shot, std::move(act)});
  }
  std::deque<Step> steps_;
};

TEST_F(SetupDialogWindowsTest, MainDialogAndTheAnalysisDialogs) {
  SimulationSetup& s = Sim();
  // Shown as "1K" in the DC sweep dialog's field 103 below.
  s.dcStop = 1000;
  s.tranState = 1;
  // The main dialog opens the DC sweep dialog from the box of an option
  // never set up; OK turns it on.
  Expect("main", [](SetupFormWindow& w) {
    EXPECT_TRUE(w.Checked(110));
    EXPECT_TRUE(w.Checked(116));
    EXPECT_FALSE(w.Checked(101));
    Click(&w, 101);
  });
  Expect("dc_sweep", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(103), "1K");
    Type(&w, 101, "V1");
    // Read with its suffix: 10m is stored as the 0.01 checked below.
    Type(&w, 104, "10m");
  });
  ASSERT_EQ(SimulationSetupDialog(nullptr), 1);
  EXPECT_EQ(s.dcState, 1);
  EXPECT_STREQ(s.dcVariable, "V1");
  EXPECT_DOUBLE_EQ(s.dcStep, 0.01);
  EXPECT_EQ(s.active, 1);

  s.opOn = 1;
  Expect("bias_point", [](SetupFormWindow& w) {
    EXPECT_TRUE(w.Checked(101));
    Click(&w, 102);
    Type(&w, 103, "VIN");
  });
  ASSERT_EQ(OpSetupDialog(nullptr), 1);
  EXPECT_EQ(s.tfOn, 1);
  EXPECT_STREQ(s.tfInput, "VIN");

  // The suffix works both ways: 1e-3 is shown as "1m", and the "1u" typed below is stored as 1e-6.
  s.tranStop = 1e-3;
  Expect("transient", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(102), "1m");
    Type(&w, 101, "1u");
    Click(&w, 106);
    Type(&w, 107, "1k");
    Type(&w, 109, "V(OUT)");
  });
  ASSERT_EQ(TransientSetupDialog(nullptr), 1);
  EXPECT_DOUBLE_EQ(s.tranStep, 1e-6);
  EXPECT_EQ(s.fourierState, 1);

  Expect("frequency_response", [](SetupFormWindow& w) {
    EXPECT_TRUE(w.IsEnabled(110));
    Click(&w, 105);  // decade: the points field takes over
    EXPECT_FALSE(w.IsEnabled(110));
    EXPECT_TRUE(w.IsEnabled(111));
    Type(&w, 101, "VSIN");
    Type(&w, 108, "100");
    Type(&w, 109, "10k");
    Type(&w, 111, "10");
  });
  ASSERT_EQ(FraSetupDialog(nullptr), 1);
  EXPECT_EQ(Doc().gFraSetup.sweepKind, 1);
  EXPECT_EQ(Doc().gFraSetup.pointsPerDecade, 10);

  Expect("ac_sweep", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(111), "Points/decade:");
    Click(&w, 103);
    EXPECT_EQ(w.Text(111), "Total points:");
    Type(&w, 104, "101");
    Type(&w, 105, "10");
    Type(&w, 106, "1meg");
    // Opens the noise dialog inside this step, so the "noise" step is used up before the AC
    // dialog's own OK is pressed.
    Click(&w, 108);  // the noise button
  });
  Expect("noise", [](SetupFormWindow& w) {
    Type(&w, 101, "VIN");
    Type(&w, 102, "V(OUT)");
  });
  ASSERT_EQ(AcSetupDialog(nullptr), 1);
  EXPECT_EQ(s.acSweepType, 2);
  EXPECT_EQ(s.acPoints, 101);
  EXPECT_STREQ(s.noiseInput, "VIN");

  s.distoF2Ratio = 0.9;
  Expect("distortion", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(104), "900m");
    Type(&w, 101, "RL");
  });
  ASSERT_EQ(DistortionSetupDialog(nullptr), 1);
  EXPECT_STREQ(s.distoLoad, "RL");
}

TEST_F(SetupDialogWindowsTest, OutputAndMultipleRunDialogs) {
  SimulationSetup& s = Sim();
  Expect("save_data", [](SetupFormWindow& w) {
    EXPECT_FALSE(w.IsEnabled(105));
    Click(&w, 102);
    EXPECT_TRUE(w.IsEnabled(105));
    // Blanks and line breaks both separate the names, so these two lines count as three variables.
    Type(&w, 105, "V(1) V(2)\nI(R1)");
  });
  ASSERT_EQ(SaveVariablesDialog(nullptr), 1);
  EXPECT_EQ(s.saveMode, 1);
  EXPECT_EQ(s.saveVariables.count, 3);

  Expect("print_data", [](SetupFormWindow& w) {
    Click(&w, 103);
    Click(&w, 104);
    EXPECT_EQ(w.Text(109), "INOISE ONOISE");
    Click(&w, 107);
    Type(&w, 110, "12");
  });
  ASSERT_EQ(PrintSetupDialog(nullptr), 1);
  EXPECT_EQ(s.printSlots[3].on, 1);
  EXPECT_EQ(Doc().gPrintDigits, 12);

  AppendValue(&s.temperatures, 27);
  Expect("temperature", [](SetupFormWindow& w) {
    // The list is written with a blank after the value, hence the trailing one here.
    EXPECT_EQ(w.Text(101), "27 ");
    Type(&w, 101, "-40 27 85");
  });
  ASSERT_EQ(TemperatureSetupDialog(nullptr), 1);
  EXPECT_EQ(s.temperatures.count, 3);

  std::strcpy(s.stepVariable, "R1");
  Expect("parametric_step", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(101), "R1");
    EXPECT_FALSE(w.IsEnabled(108));
    Click(&w, 104);
    EXPECT_TRUE(w.IsEnabled(108));
    Type(&w, 108, "1k");
    Type(&w, 109, "10k");
    Type(&w, 110, "1k");
  });
  ASSERT_EQ(StepSetupDialog(nullptr), 1);
  EXPECT_EQ(s.stepMode, 1);
  EXPECT_DOUBLE_EQ(s.stepStop, 1e4);

  s.mcRuns = 10;
  Expect("monte_carlo", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(103), "10");
    Type(&w, 103, "25");
    Click(&w, 102);
  });
  ASSERT_EQ(MonteCarloSetupDialog(nullptr), 1);
  EXPECT_EQ(s.mcRuns, 25);
  EXPECT_EQ(s.multiRunKind, 1);
}

// The AC dialog once took an emptied frequency field, and the netlist then
// carried 9.99E+299 Hz. Emptied with the display's keys and confirmed with
// Return, the field is refused and the real dialog stays open until a
// frequency is typed.
TEST_F(SetupDialogWindowsTest, AcDialogEmptiedWithTheKeyboardStaysOpen) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  SimulationSetup& s = Sim();
  s.acPoints = 10;
  s.acStart = 10;
  s.acStop = 1e6;
  // Replaces the runner set in SetUp, which has no step queued here and would fail the test.
  InstallSetupDialogs();
  // AcSetupDialog does not return while its dialog is open, so the keys have to come from a second
  // thread.
  qvtest::InputThread input;
  // Written by the input thread and read by the test's own thread.
  std::atomic<bool> stayedOpen{false};
  input.Start([&stayedOpen] {
    const std::string window = qvtest::WaitForWindow("^AC Sweep \\(\\.AC\\) Setup$", 10000);
    if (window.empty()) return;
    // The focus stands in the start frequency field.
    qvtest::PressKeys(window, {"ctrl+a", "BackSpace", "Return"});
    // Gives a dialog that accepted the empty field time to close. Without the pause the search
    // below could still find it on its way out.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stayedOpen = !qvtest::WaitForWindow("^AC Sweep \\(\\.AC\\) Setup$", 1000).empty();
    qvtest::PressKeys(window, {"ctrl+a"});
    qvtest::TypeText("100");
    qvtest::PressKeys(window, {"Return"});
  });
  EXPECT_EQ(AcSetupDialog(nullptr), 1);
  // The input thread must have ended before its result is read.
  ASSERT_TRUE(input.Finish(20000));
  EXPECT_TRUE(stayedOpen) << "the dialog ended on an empty start frequency";
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown()[0].text, "Start frequency missing");
  EXPECT_DOUBLE_EQ(s.acStart, 100);
  // Only the start frequency was typed anew, so the stop frequency keeps its value from above.
  EXPECT_DOUBLE_EQ(s.acStop, 1e6);
}

TEST_F(SetupDialogWindowsTest, AutoplotDialogs) {
  Expect("autoplot_graph", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(101), "Enable autoplot graph setup #1");
    Choose(&w, 107, 3);
    Choose(&w, 109, 3);
    Type(&w, 123, "Frequency");
    // Opens the trace dialog, which takes the "autoplot_trace" step before this graph dialog is
    // confirmed.
    Click(&w, 117);
  });
  Expect("autoplot_trace", [](SetupFormWindow& w) {
    EXPECT_TRUE(w.IsEnabled(103));
    // One variable a line: the two lines give the count of 2 checked below.
    Type(&w, 102, "VDB(OUT)\nVP(OUT)");
    Type(&w, 105, "Gain");
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
  const AutoplotGraphSetup& g = Doc().gAutoplotGraphs[0];
  EXPECT_EQ(g.analysis, 3);
  EXPECT_EQ(g.axisScale, 3);
  EXPECT_STREQ(g.xLabel, "Frequency");
  // Stops the test here if no trace was stored, before traces[0] is read.
  ASSERT_EQ(g.traceCount, 1);
  EXPECT_STREQ(g.traces[0].description, "Gain");
  EXPECT_EQ(g.traces[0].variables.count, 2);

  // Opened again, the graph shows its trace.
  Expect("autoplot_graph_with_trace", [](SetupFormWindow& w) {
    // The trace stored by the first run is listed and already selected, with nothing clicked in
    // this window.
    EXPECT_EQ(w.Selection(116), 0);
    EXPECT_TRUE(w.IsEnabled(118));
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
}

}  // namespace
