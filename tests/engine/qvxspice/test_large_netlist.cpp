// A netlist far larger than what the engine adapter should hold: it is read
// a line at a time, so the adapter's memory does not grow with it, and a
// cancel ends the run at once, also while the netlist is being translated.
// A stand-in ngspice does nothing: the adapter's own work is measured.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

namespace fs = std::filesystem;
using qvtest::EngineProject;

constexpr std::uintmax_t kNetlistBytes = 48u << 20;

extern "C" char** environ;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QV_TEST_ASAN 1
#endif

// Sets an environment variable for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class LargeNetlist : public ::testing::Test {
 protected:
  void SetUp() override {
    // A chain of resistors, written as one block of lines again and again.
    std::string block;
    for (int i = 0; i < 20000; ++i) {
      block += "R" + std::to_string(i) + " n" + std::to_string(i) + " n" + std::to_string(i + 1) + " 1k\n";
    }
    {
      std::ofstream out(project_.Path("BIG.CIR"), std::ios::binary);
      out << "Large netlist\nV1 n0 0 1\n* Project library/model file links:\n";
      for (std::uintmax_t written = 0; written < kNetlistBytes; written += block.size()) out << block;
      out << ".OP\n.END\n";
    }
    const std::string ngspice = project_.Write("ngspice", "#!/bin/sh\nexit 0\n");
    fs::permissions(ngspice, fs::perms::owner_all);
    fs::create_directories(project_.Path("tmp"));
  }

  // Runs the adapter on BIG.CIR with the stand-in ngspice and its work
  // folder in the project's tmp.
  qv::RunResult Run(const std::atomic<bool>* cancel = nullptr) {
    ScopedVariable ngspice("QV_NGSPICE", project_.Path("ngspice"));
    ScopedVariable tmp("TMPDIR", project_.Path("tmp"));
#ifdef QV_TEST_ASAN
    // What the sanitizer keeps of freed memory is not the adapter's.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedVariable options("ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=4");
#endif
    return qvtest::RunEngine({project_.Path("BIG.CIR"), "-batch"}, project_.folder(), cancel);
  }

  // A run cancelled as soon as ready() holds (looked at every 2 ms, for a
  // minute at most): seen tells whether it held, seconds the time from the
  // cancel to the adapter's end.
  struct CancelledRun {
    qv::RunResult result;
    bool seen = false;
    double seconds = 0;
  };
  CancelledRun RunCancelledWhen(const std::function<bool()>& ready) {
    CancelledRun c;
    std::atomic<bool> cancel{false};
    std::chrono::steady_clock::time_point asked;
    std::thread canceller([&] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!(c.seen = ready()) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      asked = std::chrono::steady_clock::now();
      cancel = true;
    });
    c.result = Run(&cancel);
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    c.seconds = std::chrono::duration<double>(ended - asked).count();
    return c;
  }

  // The deck the adapter is writing for ngspice, once it has begun.
  std::string DeckBeingWritten() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(project_.Path("tmp"), ec)) {
      const fs::path deck = entry.path() / "deck.cir";
      if (fs::exists(deck, ec) && fs::file_size(deck, ec) > 0) return deck.string();
    }
    return std::string();
  }

  // The first and the last few kilobytes of a file (a listing of the whole
  // netlist is too large to scan in a test).
  std::string Ends(const std::string& name) {
    std::ifstream in(project_.Path(name), std::ios::binary);
    std::string head(4096, '\0'), tail(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    in.clear();
    in.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end);
    if (!in) {
      in.clear();
      in.seekg(0);
    }
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    return head + "\n...\n" + tail;
  }

  EngineProject project_;
};

// Runs the adapter on argv (its arguments) as a child of its own and gives
// its peak resident size in megabytes; -1 when it could not be started.
long PeakMegabytesOfAdapter(const std::vector<std::string>& args, int& exitCode) {
  std::vector<std::string> argv{std::string(QV_BIN_DIR) + "/qvxspice"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return -1;
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return usage.ru_maxrss / 1024;
}

TEST_F(LargeNetlist, TheAdapterTakesLittleMemoryAndListsTheWholeNetlist) {
  ScopedVariable ngspice("QV_NGSPICE", project_.Path("ngspice"));
  ScopedVariable tmp("TMPDIR", project_.Path("tmp"));
#ifdef QV_TEST_ASAN
  const char* asan = std::getenv("ASAN_OPTIONS");
  ScopedVariable options("ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=4");
#endif
  int exitCode = -1;
  const long peakMegabytes = PeakMegabytesOfAdapter({project_.Path("BIG.CIR"), "-batch"}, exitCode);
  ASSERT_GE(peakMegabytes, 0);
  EXPECT_EQ(exitCode, 1);  // the stand-in wrote no data
  EXPECT_LT(peakMegabytes, 32) << "for a netlist of " << (kNetlistBytes >> 20) << " MB";
  // The listing shows the netlist as written, to its last line.
  EXPECT_GT(fs::file_size(project_.Path("BIG.OUT")), kNetlistBytes);
  const std::string listing = Ends("BIG.OUT");
  EXPECT_NE(listing.find("Circuit: Large netlist\n\nInput deck:\nLarge netlist\nV1 n0 0 1\n"), std::string::npos);
  EXPECT_NE(listing.find(" 1k\n.OP\n.END\n\n*ERROR*: the simulator wrote no data file"), std::string::npos)
      << listing;
  EXPECT_TRUE(fs::is_empty(project_.Path("tmp"))) << "the work folder is left behind";
}

TEST_F(LargeNetlist, ACancelDuringTheTranslationEndsTheRunWithinASecond) {
  const CancelledRun c = RunCancelledWhen([this] { return !DeckBeingWritten().empty(); });
  ASSERT_TRUE(c.seen) << "the translation was never seen under way";
  EXPECT_TRUE(c.result.cancelled);
  EXPECT_FALSE(c.result.signaled) << "the adapter did not end by itself on SIGTERM";
  EXPECT_EQ(c.result.exitCode, 128 + SIGTERM);
  EXPECT_LT(c.seconds, 1.0);
  const qvtest::ListingScan scan = qvtest::ScanListing(project_.Path("BIG.OUT"));
  ASSERT_FALSE(scan.errorLines.empty());
  EXPECT_EQ(scan.errorLines.back(), "*ERROR*: the simulation was cancelled");
  EXPECT_LT(fs::file_size(project_.Path("BIG.OUT")), kNetlistBytes / 4);  // the listing does not wait for the deck
  EXPECT_TRUE(fs::is_empty(project_.Path("tmp"))) << "the work folder is left behind";
}

TEST_F(LargeNetlist, ACancelWhileNgspiceRunsEndsTheRunWithinASecond) {
  // This stand-in tells when the run has begun and then runs until it is ended.
  const std::string started = project_.Path("started");
  const std::string ngspice =
      project_.Write("ngspice", "#!/bin/sh\n[ \"$1\" = -v ] && exit 0\n: > '" + started + "'\nsleep 60\n");
  fs::permissions(ngspice, fs::perms::owner_all);
  const CancelledRun c = RunCancelledWhen([&started] { return fs::exists(started); });
  ASSERT_TRUE(c.seen) << "the stand-in ngspice never started";
  EXPECT_TRUE(c.result.cancelled);
  EXPECT_EQ(c.result.exitCode, 128 + SIGTERM);
  EXPECT_LT(c.seconds, 1.0);
  EXPECT_FALSE(qvtest::ProcessWithArgumentRuns(project_.Path("tmp"))) << "the stand-in still runs";
  const qvtest::ListingScan scan = qvtest::ScanListing(project_.Path("BIG.OUT"));
  ASSERT_FALSE(scan.errorLines.empty());
  EXPECT_EQ(scan.errorLines.back(), "*ERROR*: the simulation was cancelled");
  EXPECT_TRUE(fs::is_empty(project_.Path("tmp"))) << "the work folder is left behind";
}

}  // namespace
