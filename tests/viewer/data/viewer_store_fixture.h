// A fresh data store for each test: four classes with scratch files in a
// temporary folder of the test's own, message boxes scripted.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/message_box.h"

namespace qvtest {

class ViewerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A path inside the test's temporary folder.
  std::string TempPath(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& dir() const { return dir_; }
  qv::ScriptedMessageUi& boxes() { return messages_.ui(); }
  // Every box text shown so far, joined by newlines.
  std::string BoxTexts();
  // Names the data file (as the viewer does before loading it).
  void NameDataFile(const std::string& path);

 private:
  std::string dir_;
  qv::ScopedScriptedMessages messages_;
};

}  // namespace qvtest
