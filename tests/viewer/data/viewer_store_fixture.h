// A fresh data store for each test: fresh viewer state with four classes
// whose scratch files go to a temporary folder of the test's own, message
// boxes scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/message_box.h"
#include "viewer/plot/plot_state.h"

namespace qvtest {

class ViewerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // A path inside the test's temporary folder.
  std::string TempPath(const std::string& name) const { return folder_.path + "/" + name; }
  const std::string& dir() const { return folder_.path; }
  qv::ScriptedMessageUi& boxes() { return messages_.ui(); }
  // Every box text shown so far, joined by newlines.
  std::string BoxTexts();
  // Names the data file (as the viewer does before loading it).
  void NameDataFile(const std::string& path);
  // The bytes in a class's scratch file, which lives on its descriptor.
  static std::uintmax_t ScratchBytes(int dataClass);

 private:
  // Removed after the state has let go of the files in it.
  struct TempFolder {
    std::string path;
    ~TempFolder();
  };
  TempFolder folder_;
  qv::viewer::ScopedViewerState state_;
  qv::ScopedScriptedMessages messages_;
};

}  // namespace qvtest
