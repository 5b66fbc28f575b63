// A fresh browser state and scripted message boxes for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

#include "common/message_box.h"
#include "docbrowser/browser_globals.h"

namespace qv::docbrowser {

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the X's in place, so it needs a writable buffer. If it fails, path_ stays
    // empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbrowserXXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The unnamed stream closes at the end of its statement, so the bytes are flushed before the
  // caller gets the path to open.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BrowserTest : public ::testing::Test {
 protected:
  // The browser's globals outlive a test. Resetting before and after keeps a flag set in one test
  // out of the next.
  void SetUp() override { ResetBrowserGlobals(); }
  void TearDown() override { ResetBrowserGlobals(); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const BoxRequest& r : messages_.ui().Shown()) out.push_back(r.text);
    return out;
  }

  // Mutable, so that the const Texts() can reach the shown boxes through it.
  mutable ScopedScriptedMessages messages_;
};

}  // namespace qv::docbrowser
