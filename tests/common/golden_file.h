// Golden files: a text the code makes compared with the one kept in
// tests/data. Run a test with QV_UPDATE_GOLDEN set to write the golden file
// from what the code makes now, after checking by eye that it is right.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qvtest {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void ExpectGoldenText(const std::string& goldenPath, const std::string& text) {
  if (std::getenv("QV_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
    std::ofstream(goldenPath, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, ReadWholeFile(goldenPath)) << "golden file " << goldenPath;
}

// The same for a file the code wrote.
inline void ExpectGoldenFile(const std::string& goldenPath, const std::string& writtenPath) {
  ExpectGoldenText(goldenPath, ReadWholeFile(writtenPath));
}

}  // namespace qvtest
