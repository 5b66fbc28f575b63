// What the tests of mirvo32's main window share: the dialog driver, a button press, and a fixture with
// fresh viewer state, a temporary folder, settings kept inside it and the
// main window torn down afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/message_box.h"
#include "tests/support/gui_test_support.h"
#include "tests/viewer/shell/ui/dialog_driver.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/viewer_command_ids.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer::testing {

using qvtest::DialogDriver;

inline void PressButton(wxDialog& d, int id) {
  wxCommandEvent e(wxEVT_BUTTON, id);
  wxWindow* button = d.FindWindow(id);
  e.SetEventObject(button);
  (button ? button : &d)->GetEventHandler()->ProcessEvent(e);
}

class Mirvo32WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_mirvo32_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "config");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = old != nullptr;
    if (old) oldConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    state_.emplace();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    qvtest::PumpUntil([this] { return !frame_; }, 2000);
    ViewerShutdown();
    state_.reset();
    if (hadConfig_)
      ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }
  // The main window at its usual size, shown.
  void OpenFrame() {
    frame_ = new ViewerFrame();
    frame_->SetSize(1100, 760);
    frame_->Show();
    qvtest::PumpEvents(150);
  }
  // The main window on the RC low-pass's raw file with V(OUT) probed.
  void ShowRcOutput() {
    const std::filesystem::path raw = dir_ / "rc_lowpass.RAW";
    std::filesystem::copy_file(std::filesystem::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.RAW", raw);
    OpenFrame();
    ASSERT_EQ(frame_->StartUp("\"" + raw.string() + "\""), 1);
    DialogDriver probe(kPlotVariablesDialogName, [](wxDialog& d) {
      auto* list = dynamic_cast<wxListBox*>(d.FindWindow(kVarList));
      ASSERT_NE(list, nullptr);
      list->SetSelection(list->FindString(" V(OUT)"));
      PressButton(d, kVarAdd);
      PressButton(d, wxID_OK);
    });
    ASSERT_TRUE(frame_->RunCommand(kCmdProbe));
    ASSERT_EQ(Plots().gTraceCount, 1);
    qvtest::PumpEvents(200);
  }
  // The tool bar, the plot window and the status bar as one picture.
  std::string Shot(const std::string& name) {
    return qvtest::SaveStackedScreenshot({frame_->Toolbar(), frame_->Canvas(), frame_->GetStatusBar()}, name);
  }

  std::optional<ScopedViewerState> state_;
  std::filesystem::path dir_;
  std::string oldConfig_;
  bool hadConfig_ = false;
  wxWeakRef<ViewerFrame> frame_;
  ScopedScriptedMessages boxes_;
};

}  // namespace qv::viewer::testing
