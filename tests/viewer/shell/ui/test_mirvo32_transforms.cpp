// mirvo32's Transform menu in the main window: a transient step response
// turned into its spectrum through the FFT options dialog and back, then
// folded into an eye through the eye set-up dialog. Screenshots for review.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>

#include "tests/support/gui_test_support.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/ui/wx_number_fields_dialog.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/viewer_command_ids.h"
#include "viewer/shell/viewer_command_table.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

using testing::DialogDriver;
using testing::PressButton;

class Mirvo32TransformTest : public testing::Mirvo32WindowFixture {
 protected:
  // Only the first gTraceCount entries of gTraces are read, in list order, so a comparison with
  // the result checks the order and the number of traces as well as their names.
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->label);
    return out;
  }
};

// The steps build on each other: the probe supplies the trace that the FFT needs, and the FFT has
// to be undone before the eye, whose command is disabled while a spectrum is shown.
TEST_F(Mirvo32TransformTest, FftAndEyeOfAStepResponseThroughTheirDialogs) {
  const fs::path raw = dir_ / "rc_lowpass.RAW";
  // The viewer keeps scratch files beside its data, so it works on a copy in the test's own
  // folder.
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.RAW", raw);
  OpenFrame();
  // StartUp takes a command line, so the quotes keep a path with blanks together as one argument.
  ASSERT_EQ(frame_->StartUp("\"" + raw.string() + "\""), 1);
  // The driver has to exist before RunCommand, which does not return until the modal dialog has
  // been closed.
  DialogDriver probe(kPlotVariablesDialogName, [](wxDialog& d) {
    auto* list = dynamic_cast<wxListBox*>(d.FindWindow(kVarList));
    ASSERT_NE(list, nullptr);
    // FindString matches whole entries, and the list's entries begin with a blank.
    const int at = list->FindString(" V(OUT)");
    ASSERT_NE(at, wxNOT_FOUND);
    list->SetSelection(at);
    PressButton(d, kVarAdd);
    PressButton(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdProbe));
  ASSERT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  EXPECT_TRUE(ViewerMenuItemState(kCmdFft).enabled);
  EXPECT_FALSE(ViewerMenuItemState(kCmdUndoTransform).enabled);

  // The FFT options: magnitude in dB and as it is.
  DialogDriver parts(kComplexOptionsDialogName, [](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "FFT Plot Options");
    // Every box is set, not just the two wanted, so the result does not depend on which were
    // ticked beforehand: 102 gives the dB trace and 104 the plain magnitude.
    for (int id = 102; id <= 111; ++id) dynamic_cast<wxCheckBox*>(d.FindWindow(id))->SetValue(id == 102 || id == 104);
    PressButton(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdFft));
  EXPECT_TRUE(parts.Done());
  ASSERT_TRUE(Plots().gPlotScreen.fftShown);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"VDBFFT(OUT)", "VMFFT(OUT)"}));
  EXPECT_TRUE(ViewerMenuItemState(kCmdFft).checked);
  EXPECT_TRUE(ViewerMenuItemState(kCmdUndoTransform).enabled);
  EXPECT_FALSE(ViewerMenuItemState(kCmdEye).enabled);
  EXPECT_FALSE(Shot("mirvo32_fft").empty());

  ASSERT_TRUE(frame_->RunCommand(kCmdUndoTransform));
  EXPECT_FALSE(Plots().gPlotScreen.fftShown);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));

  // The eye set-up: a period of 0 is refused and the dialog stays; 1 ms
  // folds the response.
  int tries = 0;
  std::function<void(wxDialog&)> eye = [&](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Eye Plot Setup");
    auto* period = dynamic_cast<wxTextCtrl*>(d.FindWindow(kEyePeriod));
    ASSERT_NE(period, nullptr);
    period->SetValue(tries == 0 ? "0" : "1m");
    // SetValue leaves the control unmodified; MarkDirty makes the text count as typed by a user.
    period->MarkDirty();
    // On the first call tries is 0: "0" is entered and refused, then "1m" goes in and the OK below
    // accepts it. A later call would enter "1m" at once.
    if (tries++ == 0) {
      PressButton(d, wxID_OK);
      EXPECT_EQ(boxes_->LastText(), "Invalid period - must be greater than 0");
      EXPECT_TRUE(d.IsModal());
      period->SetValue("1m");
      period->MarkDirty();
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_eye_setup").empty());
    }
    PressButton(d, wxID_OK);
  };
  DialogDriver setup(kNumberFieldsDialogName, eye);
  ASSERT_TRUE(frame_->RunCommand(kCmdEye));
  EXPECT_TRUE(setup.Done());
  ASSERT_TRUE(Plots().gPlotScreen.eyeShown);
  // Folding gives the trace a new x vector, and the "1m" typed arrives as 1e-3 seconds.
  EXPECT_STREQ(Plots().gTraces[0]->xVector->name, "TEYE");
  EXPECT_DOUBLE_EQ(Plots().gCharts.eye.period, 1e-3);
  EXPECT_FALSE(Shot("mirvo32_eye").empty());
  // The same command switches a shown eye off again.
  ASSERT_TRUE(frame_->RunCommand(kCmdEye));
  EXPECT_FALSE(Plots().gPlotScreen.eyeShown);
}

}  // namespace
}  // namespace qv::viewer
