// Test fixture of the launcher's logic: fresh launcher state, scripted
// message boxes, recorded program starts, and a temporary folder that stands
// for the program folder and the per-user configuration folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/program_start.h"
#include "launcher/launch_dialog_model.h"
#include "launcher/launcher_state.h"
#include "tests/common/temp_folder.h"

namespace qvtest {

using Args = std::vector<std::string>;

class LauncherFixture : public ::testing::Test {
 protected:
  LauncherFixture()
      : config_("XDG_CONFIG_HOME", temp_.path() + "/config"), bin_("QV_BIN_DIR", temp_.path() + "/bin") {
    qv::launcher::ResetLauncherState();
    qv::launcher::gLauncherState.programFolder = temp_.path() + "/bin/";
    qv::launcher::gLauncherState.configPath = temp_.path() + "/config/quorvane/QUORVANE.INI";
  }
  ~LauncherFixture() override { qv::launcher::ResetLauncherState(); }

  // QUORVANE.INI with these lines (LF line ends; the reader takes both).
  void WriteIni(const std::string& text) { temp_.Write("config/quorvane/QUORVANE.INI", text); }
  std::string IniValue(const std::string& section, const std::string& key) {
    return qv::GetProfileString(qv::launcher::gLauncherState.configPath, section, key, "<missing>");
  }

  // The argument lists started, argv[0] given as the suite program it maps
  // to (or its file name).
  std::vector<Args> Started() {
    std::vector<Args> all;
    for (const auto& call : starts_->Calls()) {
      Args a = call.argv;
      a[0] = call.program;
      all.push_back(a);
    }
    return all;
  }

  TempFolder temp_;
  ScopedEnv config_;
  ScopedEnv bin_;
  qv::ScopedScriptedMessages boxes_;
  qv::ScopedRecordingStarter starts_;
};

// A launch dialog that remembers what the logic showed.
class RecordingLaunchView : public qv::launcher::LaunchDialogView {
 public:
  void CheckWorkType(int workType) override { workType_ = workType; }
  int CheckedWorkType() const override { return workType_; }
  void EnableLastProject(bool enable) override { lastProjectEnabled_ = enable; }
  void ShowLastTitle(const std::string& text) override { title_ = text; }
  void ShowRecentProjects(const std::vector<std::string>& texts, int selected) override {
    recent_ = texts;
    selected_ = selected;
  }
  int SelectedRecentProject() const override { return selected_; }
  void FocusControl(int id) override { focus_ = id; }
  std::string SelectedExample() const override { return example_; }

  int workType_ = -1;
  bool lastProjectEnabled_ = false;
  std::string title_;
  std::vector<std::string> recent_;
  int selected_ = -1;
  int focus_ = 0;
  std::string example_;
};

}  // namespace qvtest
