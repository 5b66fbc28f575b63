// The schematic file tests' committed fixtures and golden dumps in
// tests/data/schematic: compared with what the code makes, or rewritten
// from it when QV_UPDATE_SCHEMATIC_FIXTURES is set (look at the difference
// before committing it). Also the small helpers those tests share.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/schematic/model/schematic_file_fixture.h"

inline bool Updating() { return std::getenv("QV_UPDATE_SCHEMATIC_FIXTURES") != nullptr; }

inline std::string CommittedPath(const std::string& name) {
  return std::string(QV_TEST_DATA_DIR) + "/schematic/" + name;
}

inline void ExpectCommitted(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (Updating()) {
    WriteBytes(std::string(QV_SOURCE_DIR) + "/tests/data/schematic/" + name, bytes);
    return;
  }
  EXPECT_TRUE(FileBytes(CommittedPath(name)) == bytes)
      << name << " differs; run the tests with QV_UPDATE_SCHEMATIC_FIXTURES=1 and look at the difference";
}

inline void ExpectGolden(const std::string& name, const std::string& text) {
  if (Updating()) {
    WriteBytes(std::string(QV_SOURCE_DIR) + "/tests/data/schematic/" + name,
               std::vector<std::uint8_t>(text.begin(), text.end()));
    return;
  }
  EXPECT_EQ(text, FileText(CommittedPath(name))) << name;
}

// Every message shown, each in brackets on a line of its own.
inline std::string Joined(const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& m : messages) out += "[" + m + "]\n";
  return out;
}

// Runs a command line of the test's own making (the tools of the build) and
// returns what it printed; status gets its exit status, -1 when it did not
// exit.
inline std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int raw = pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

inline void SetI32At(std::vector<std::uint8_t>* b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}
