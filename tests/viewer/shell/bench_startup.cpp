// The viewer's start: from the process's start to its first plots on the
// screen, for a small listing's results (about 2,000 points), for an 80 MB
// raw file and for one of 1e7 points (320 MB). The viewer ends itself once it has shown them
// (QV_EXIT_AFTER_FIRST_PLOT), so the time is that of the whole process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/parallel_parts.h"
#include "common/program_start.h"
#include "tests/viewer/data/big_raw_fixture.h"
#include "tests/viewer/data/plain_raw_read.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// An RC low-pass whose listing asks for two traces at start.
constexpr const char* kDeck =
    "RC start\n"
    "V1 IN 0 SIN(0 1 1k)\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 100n\n"
    ".TRAN 1U 2M 0 1U\n"
    ".PROBE\n"
    "#AUTOPLOT TRAN 1 V(OUT) V(IN)\n"
    ".END\n";

// Runs the engine adapter on the deck in folder; the listing's path, or
// empty.
std::string Simulate(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "rc.CIR") << kDeck;
  qv::StartOptions options;
  options.workingDir = folder.string();
  options.stdoutPath = (folder / "engine.log").string();
  options.stderrPath = options.stdoutPath;
  qv::RunResult r = qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", "rc.CIR", "-QVS"}, options);
  if (!r.started || r.exitCode != 0 || !fs::exists(folder / "rc.OUT") || !fs::exists(folder / "rc.RAW")) return {};
  return (folder / "rc.OUT").string();
}

// A binary raw file of time and three node voltages at points points, as
// ngspice writes one: a text header, then each point's four values as
// little-endian doubles. Empty when it could not be written.
std::string WriteBinaryRaw(const fs::path& path, long points) {
  static_assert(std::endian::native == std::endian::little, "the values are written as the machine holds them");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  std::fprintf(f,
               "Title: RC start\nDate: Thu Dec 24 12:00:00  2026\nPlotname: Transient Analysis\nFlags: real\n"
               "No. Variables: 4\nNo. Points: %ld\nVariables:\n\t0\ttime\ttime\n\t1\tv(in)\tvoltage\n"
               "\t2\tv(mid)\tvoltage\n\t3\tv(out)\tvoltage\nBinary:\n",
               points);
  constexpr long kRows = 1 << 16;
  std::vector<double> block(4 * kRows);
  bool ok = true;
  for (long from = 0; from < points && ok; from += kRows) {
    const long rows = std::min(kRows, points - from);
    for (long r = 0; r < rows; ++r) {
      const double t = 2e-3 * static_cast<double>(from + r) / static_cast<double>(points);
      const double w = 6.283185307179586e3 * t;
      block[4 * r] = t;
      block[4 * r + 1] = std::sin(w);
      block[4 * r + 2] = 0.6 * std::sin(w - 0.4);
      block[4 * r + 3] = 0.5 * std::sin(w - 0.55);
    }
    ok = std::fwrite(block.data(), sizeof(double), static_cast<std::size_t>(4 * rows), f) ==
         static_cast<std::size_t>(4 * rows);
  }
  // On the disk before any timing, as the other big files are.
  ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  return std::fclose(f) == 0 && ok ? path.string() : std::string();
}

constexpr long kHugePoints = 10000000;

struct StartFiles {
  fs::path dir;
  std::string small;  // the listing of about 2,000 points
  std::string big;    // the same listing with the 80 MB file as its results
  std::string huge;   // and with the 1e7-point file as its results
  std::string hugeRaw;
  StartFiles() {
    std::string pattern = (fs::temp_directory_path() / "qv_bench_start_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    dir = pattern;
    small = Simulate(dir / "small");
    big = Simulate(dir / "big");
    std::string log;
    const std::string raw = qvtest::MakeBigRawFile(dir.string(), &log);
    if (raw.empty() || big.empty()) {
      std::fprintf(stderr, "ngspice could not make the big file:\n%s\n", log.c_str());
      big.clear();
    } else {
      fs::rename(raw, dir / "big" / "rc.RAW");
    }
    huge = Simulate(dir / "huge");
    if (!huge.empty()) {
      hugeRaw = WriteBinaryRaw(dir / "huge" / "rc.RAW", kHugePoints);
      if (hugeRaw.empty()) huge.clear();
    }
  }
  ~StartFiles() {
    if (!dir.empty()) fs::remove_all(dir);
  }
};

const StartFiles& Files() {
  static StartFiles files;
  return files;
}

// Starts program with its arguments and waits for its end; false when it
// did not start, failed or did not end within a minute. A quiet program's
// output goes nowhere (it would fall into the benchmark's report).
bool RunToEnd(std::vector<std::string> args, bool quiet = false) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (quiet) ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    if (::poll(&p, 1, 60000) == 0) ::kill(pid, SIGKILL);
    ::close(pidfd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunViewer(const std::string& listing) { return RunToEnd({std::string(QV_BIN_DIR) + "/mirvo32", listing}); }

// threads: the loader's for the file (the start's other work is on the main
// thread).
void StartToFirstPlot(benchmark::State& state, const std::string& listing, double limitMs, int threads) {
  if (listing.empty()) {
    state.SkipWithError("no listing to open");
    return;
  }
  ::setenv("QV_EXIT_AFTER_FIRST_PLOT", "1", 1);
  for (auto _ : state) {
    if (!RunViewer(listing)) {
      state.SkipWithError("the viewer showed no plots");
      break;
    }
  }
  ::unsetenv("QV_EXIT_AFTER_FIRST_PLOT");
  state.counters["reference_ms"] = limitMs;
  state.counters["threads_used"] = threads;
}

void BM_StartSmall(benchmark::State& state) { StartToFirstPlot(state, Files().small, 200, 1); }
void BM_StartBig(benchmark::State& state) { StartToFirstPlot(state, Files().big, 400, qv::MaxParallelParts()); }

void BM_StartHuge(benchmark::State& state) {
  StartToFirstPlot(state, Files().huge, 0, qv::MaxParallelParts());
  state.counters.erase("reference_ms");
  state.counters["limit_ratio"] = 1.0;
}

// What the first plot of the 1e7-point file may take: the toolkit's own
// start to an empty window's first frame, and a plain read of the file's
// values into fresh memory (as a fresh process has it) on as many threads
// as the viewer's loader uses.
void BM_StartHugeReference(benchmark::State& state) {
  if (Files().huge.empty()) {
    state.SkipWithError("no listing to open");
    return;
  }
  constexpr int kVectors = 4;
  const std::string& path = Files().hugeRaw;
  std::size_t start = 0;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line) && line != "Binary:") {
    }
    start = static_cast<std::size_t>(in.tellg());
  }
  const int threads = qv::MaxParallelParts();
  for (auto _ : state) {
    if (!RunToEnd({QV_EMPTY_WINDOW})) {
      state.SkipWithError("the empty window did not show");
      break;
    }
    std::vector<std::unique_ptr<double[]>> columns;
    std::vector<double*> starts;
    for (int v = 0; v < kVectors; ++v) {
      columns.emplace_back(new double[kHugePoints]);
      starts.push_back(columns.back().get());
    }
    std::vector<std::vector<char>> blocks = qvtest::RowBlocks(threads, kVectors);
    const int fd = ::open(path.c_str(), O_RDONLY);
    qvtest::ReadRowsIntoVectors(fd, start, kHugePoints, kVectors, starts.data(), blocks);
    ::close(fd);
    benchmark::DoNotOptimize(starts.back());
  }
  state.counters["threads_used"] = threads;
}

// The toolkit's own start: an empty window of the viewer's size, from the
// process's start to its first frame on the display.
void BM_EmptyWindow(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunToEnd({QV_EMPTY_WINDOW})) {
      state.SkipWithError("the empty window did not show");
      break;
    }
  }
  state.counters["threads_used"] = 1;
}

}  // namespace

BENCHMARK(BM_StartSmall)->Name("Goal/StartSmall/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartBig)->Name("Goal/StartBig/project")->Unit(benchmark::kMillisecond)->UseRealTime();
// Each repetition of either side is the mean of the same number of rounds.
// Left to itself, the library takes one round a repetition for a side whose
// first trial passed half a second (as a start does whose 320 MB the host
// hands out cold) and two for the other, and the medians then compare
// single rounds with means of two.
BENCHMARK(BM_StartHuge)->Name("Goal/StartHuge/project")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_StartHugeReference)
    ->Name("Goal/StartHuge/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_EmptyWindow)->Name("Goal/StartSmall/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyWindow)->Name("Goal/StartBig/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
