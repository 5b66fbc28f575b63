// The ngspice version is asked once per program build and kept in the
// user's cache folder.
#include "engine/qvxspice/ngspice_version.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine_run_support.h"

namespace {

namespace fs = std::filesystem;
using qvtest::EngineProject;

// A stand-in ngspice that counts how often it is asked and answers with the
// version given; the cache folder of the test is its own.
class NgspiceVersionCache : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CACHE_HOME");
    if (old) oldCache_ = old;
    hadCache_ = old != nullptr;
    ::setenv("XDG_CACHE_HOME", project_.Path("cache").c_str(), 1);
    work_ = project_.Path("work");
    for (const char* folder : {"work", "bin dir", "cache/quorvane"}) fs::create_directories(project_.Path(folder));
  }
  void TearDown() override {
    if (hadCache_)
      ::setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
  }

  // The program prints answer for -v; each call adds a line to asked.txt.
  std::string WriteProgram(const std::string& answer) {
    const std::string path = project_.Write("bin dir/ngspice",
                                            "#!/bin/sh\necho \"$1\" >> '" + project_.Path("asked.txt") + "'\necho '" +
                                                answer + "'\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  int TimesAsked() const {
    const std::string text = qvtest::FileText(project_.Path("asked.txt"));
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  std::string Version(const std::string& program, const std::atomic<bool>* cancel = nullptr) {
    return qv::NgspiceVersion(program, work_, cancel);
  }
  std::string CachePath() const { return project_.Path("cache") + "/quorvane/ngspice-versions"; }

  EngineProject project_;
  std::string work_;
  std::string oldCache_;
  bool hadCache_ = false;
};

TEST_F(NgspiceVersionCache, AskedOnceUntilTheProgramChanges) {
  EXPECT_EQ(qv::NgspiceVersionCachePath(), CachePath());
  const std::string program = WriteProgram("ngspice-41 : Circuit level simulation program");
  EXPECT_EQ(Version(program), "ngspice-41");
  EXPECT_EQ(TimesAsked(), 1);
  EXPECT_EQ(qvtest::FileText(project_.Path("asked.txt")), "-v\n");
  EXPECT_EQ(Version(program), "ngspice-41");
  EXPECT_EQ(TimesAsked(), 1) << "the second run must read the cache";
  EXPECT_NE(qvtest::FileText(CachePath()).find("ngspice-41 " + program + "\n"), std::string::npos);

  // An update: the same path and size, a new modification time.
  const auto stamp = fs::last_write_time(program);
  WriteProgram("ngspice-42 : Circuit level simulation program");
  fs::last_write_time(program, stamp + std::chrono::seconds(5));
  EXPECT_EQ(Version(program), "ngspice-42");
  EXPECT_EQ(TimesAsked(), 2);
  EXPECT_EQ(Version(program), "ngspice-42");
  EXPECT_EQ(TimesAsked(), 2);
  // One line per program: the update replaced the old answer.
  EXPECT_EQ(qvtest::FileText(CachePath()).find("ngspice-41"), std::string::npos);
}

TEST_F(NgspiceVersionCache, DamagedCacheIsAskedAgainAndRepaired) {
  const std::string program = WriteProgram("ngspice-41 : Circuit level simulation program");
  struct stat st {};
  ASSERT_EQ(::stat(program.c_str(), &st), 0);
  const std::string key = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                          std::to_string(st.st_size);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"binary", std::string("\x01\xff\0\x7f", 4)},
      {"cut short", key + " ngspi"},
      {"no path", key + " ngspice-41"},
      {"no version", key + " rm -rf " + program + "\n"},
      {"version too long", key + " ngspice-41ABCDEFGHIJKLMNOPQRSTUVWXYZ " + program + "\n"},
      {"other build", "12.0 " + std::to_string(st.st_size) + " ngspice-30 " + program + "\n"},
  };
  int asked = 0;
  for (const Case& c : cases) {
    project_.Write("cache/quorvane/ngspice-versions", c.text);
    EXPECT_EQ(Version(program), "ngspice-41") << c.name;
    EXPECT_EQ(TimesAsked(), ++asked) << c.name;
    EXPECT_EQ(Version(program), "ngspice-41") << c.name;
    EXPECT_EQ(TimesAsked(), asked) << c.name << ": the rewritten cache must read back";
  }
  // Answers for other programs stay; a good line is found among bad ones.
  project_.Write("cache/quorvane/ngspice-versions",
                 "garbage\n1.0 7 ngspice-20 /opt/old/ngspice\n" + key + " ngspice-41 " + program + "\n");
  EXPECT_EQ(Version(program), "ngspice-41");
  EXPECT_EQ(TimesAsked(), asked);
}

TEST_F(NgspiceVersionCache, NoAnswerAndCancelledAskingAreNotKept) {
  const std::string silent = WriteProgram("no version here");
  EXPECT_EQ(Version(silent), "");
  EXPECT_EQ(Version(silent), "");
  EXPECT_EQ(TimesAsked(), 2);
  EXPECT_FALSE(fs::exists(CachePath()));

  const std::string program = WriteProgram("ngspice-41");
  const std::atomic<bool> cancelled{true};
  Version(program, &cancelled);
  EXPECT_FALSE(fs::exists(CachePath()));
  EXPECT_EQ(Version(program), "ngspice-41");
  EXPECT_TRUE(fs::exists(CachePath()));

  // A program that is not there is not cached either.
  EXPECT_EQ(Version(project_.Path("gone/ngspice")), "");
}

}  // namespace
