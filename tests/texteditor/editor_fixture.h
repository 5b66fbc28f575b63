// Test fixture of the editor's logic: fresh process state, scripted message
// boxes, recorded program starts and a temporary folder that also stands for
// the per-user configuration folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/program_start.h"
#include "tests/common/temp_folder.h"
#include "texteditor/editor_state.h"
#include "texteditor/tool_commands.h"

namespace qvtest {

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture()
      : config_("XDG_CONFIG_HOME", temp_.path() + "/config"), bin_("QV_BIN_DIR", temp_.path() + "/bin") {
    qv::texteditor::ResetEditorState();
    qv::texteditor::SetSimulationBroadcaster(
        [this](const std::string& name, long wParam) { broadcasts_.push_back(name + ":" + std::to_string(wParam)); });
  }
  ~EditorFixture() override {
    qv::texteditor::SetSimulationBroadcaster({});
    qv::texteditor::ResetEditorState();
  }

  // Suite mode on a circuit in the temporary folder.
  std::string UseCircuit(const std::string& name, const std::string& text = "test\r\nR1 1 0 1k\r\n.end\r\n") {
    const std::string path = temp_.Write(name, text);
    qv::texteditor::gEditorState.suiteMode = 1;
    qv::texteditor::gEditorState.circuitFile = path;
    qv::texteditor::gEditorState.projectFolder = temp_.path() + "/";
    qv::texteditor::gEditorState.outputFile = path.substr(0, path.rfind('.')) + ".out";
    qv::texteditor::gEditorState.circuitNameLength = static_cast<int>(path.size());
    return path;
  }

  TempFolder temp_;
  ScopedEnv config_;
  ScopedEnv bin_;
  qv::ScopedScriptedMessages messages_;
  qv::ScopedRecordingStarter starts_;
  std::vector<std::string> broadcasts_;
};

}  // namespace qvtest
