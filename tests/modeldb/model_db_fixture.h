// A test database built from tests/data/modeldb/sample into a fresh folder,
// with the module reset and message boxes scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "tests/common/temp_folder.h"

namespace qvtest {

std::string SampleManifestPath();

class ModelDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The database folder, with a trailing slash.
  std::string Folder() const { return temp_.path() + "/"; }
  std::vector<std::uint8_t> ReadBytes(const std::string& name) const;
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // Opens the library with that file name; its main index position.
  int OpenLibrary(const std::string& name);
  // The index position of a model in the open library (-1 when absent).
  int ModelPosition(const std::string& name) const;

  TempFolder temp_;
  qv::ScopedScriptedMessages messages_;
};

}  // namespace qvtest
