// Load time of big raw files beside the least work that any loader of them
// does, on as many threads as the loader uses: an 80 MB binary file against
// reading it and sorting its values into one array per vector (a plain read
// into one block, which sorts nothing, is its floor); an ASCII file against
// reading it and converting every number with std::from_chars; and the
// ASCII load's growth from 1e6 to 1e7 points, each load in a fresh process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/message_box.h"
#include "common/parallel_parts.h"
#include "common/program_start.h"
#include "tests/viewer/data/big_raw_fixture.h"
#include "tests/viewer/data/plain_raw_read.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

constexpr int kVectors = 5;

struct BigFiles {
  std::string dir;
  std::string binary;
  std::string ascii;
  BigFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir = pattern;
    std::string log;
    binary = qvtest::MakeBigRawFile(dir, &log);
    if (binary.empty()) std::fprintf(stderr, "ngspice could not make the file:\n%s\n", log.c_str());
    ascii = qvtest::MakeBigRawFile(dir, &log, true);
    if (ascii.empty()) std::fprintf(stderr, "ngspice could not make the ASCII file:\n%s\n", log.c_str());
  }
  ~BigFiles() { std::filesystem::remove_all(dir); }
};

const BigFiles& Files() {
  static BigFiles files;
  return files;
}

// Reads the file into buffer (of the file's size at least), as one plain
// read after another; the bytes read.
std::size_t ReadInto(const std::string& path, char* buffer, std::size_t size) {
  int fd = ::open(path.c_str(), O_RDONLY);
  std::size_t done = 0;
  while (fd >= 0 && done < size) {
    ssize_t n = ::read(fd, buffer + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  return done;
}

// Where the values of a raw file begin: after the line of the given key.
std::size_t ValuesStart(const char* text, std::size_t size, const char* key) {
  const char* at = static_cast<const char*>(::memmem(text, size, key, std::strlen(key)));
  if (!at) return size;
  const char* end = static_cast<const char*>(std::memchr(at, '\n', size - (at - text)));
  return end ? static_cast<std::size_t>(end + 1 - text) : size;
}

// False, and the benchmark skipped, when ngspice could not make the file.
bool HaveFile(benchmark::State& state, const std::string& path) {
  if (path.empty()) state.SkipWithError("no raw file");
  return !path.empty();
}

// One load of the file into a fresh store, which is freed after it; the
// file holds vectors vectors.
void LoadOnce(benchmark::State& state, const std::string& path, int vectors = kVectors) {
  InitDataFileNames();
  SetDataClassCount(kViewerDataClasses);
  SetDataFileNames(path, kKindFromExtension);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    OpenDataClassScratch(c, 0);
  }
  StoreReadActions actions;
  const int n = LoadDataFile(Data().gDataFileName, kKindFromExtension, false, actions).result;
  if (n != vectors) state.SkipWithError("the file did not load");
  ResetDataStore();
}

void LoadRawFile(benchmark::State& state, const std::string& path, double limitRatio) {
  if (!HaveFile(state, path)) return;
  qv::ScopedScriptedMessages quiet;
  for (auto _ : state) LoadOnce(state, path);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
  if (limitRatio > 0) state.counters["limit_ratio"] = limitRatio;
  // The loader's threads for a file of this size (a thread for every 8 MB
  // of values, up to the parts the machine runs at once).
  state.counters["threads_used"] = qv::MaxParallelParts();
}

using qvtest::OnThreads;

void BM_LoadRawFile(benchmark::State& state) { LoadRawFile(state, Files().binary, 0); }
void BM_RawLoadBinaryValuesProject(benchmark::State& state) { LoadRawFile(state, Files().binary, 1.5); }
void BM_RawLoadAsciiProject(benchmark::State& state) { LoadRawFile(state, Files().ascii, 1.1); }

// As dd with blocks of 1 MB: every byte read, into a block used again.
void BM_ReadFileIntoBuffer(benchmark::State& state) {
  const std::string& path = Files().binary;
  if (!HaveFile(state, path)) return;
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    while (fd >= 0 && ::read(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["threads_used"] = 1;
}

// The file read in blocks of whole rows and each row's values copied into
// their vectors, whose memory is had before the clock starts; the rows are
// split between as many threads as the loader uses, each reading its own.
void BM_CopyValuesIntoVectors(benchmark::State& state) {
  const std::string& path = Files().binary;
  if (!HaveFile(state, path)) return;
  const std::size_t size = std::filesystem::file_size(path);
  std::vector<char> head(1 << 16);
  const std::size_t start = ValuesStart(head.data(), ReadInto(path, head.data(), head.size()), "Binary:");
  const std::size_t rowBytes = kVectors * sizeof(double);
  const std::size_t rows = (size - start) / rowBytes;
  std::vector<std::vector<double>> columns(kVectors, std::vector<double>(rows));
  std::vector<double*> starts;
  for (std::vector<double>& c : columns) starts.push_back(c.data());
  const int threads = qv::MaxParallelParts();
  std::vector<std::vector<char>> blocks = qvtest::RowBlocks(threads, kVectors);
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    qvtest::ReadRowsIntoVectors(fd, start, rows, kVectors, starts.data(), blocks);
    ::close(fd);
    benchmark::DoNotOptimize(columns[kVectors - 1].data());
  }
  state.counters["threads_used"] = threads;
}

// Where the row after at begins: the first line from at on that starts,
// after spaces, with a digit (a row's index; the lines of its other values
// begin with a tab).
std::size_t RowStartFrom(const char* text, std::size_t size, std::size_t at) {
  while (at < size) {
    const void* nl = std::memchr(text + at, '\n', size - at);
    if (!nl) return size;
    at = static_cast<std::size_t>(static_cast<const char*>(nl) - text) + 1;
    std::size_t digit = at;
    while (digit < size && text[digit] == ' ') ++digit;
    if (digit < size && text[digit] >= '0' && text[digit] <= '9') return at;
  }
  return size;
}

// Converts the rows of text[p, end) with std::from_chars into values; the
// count of values, or 0 when the text is not whole rows.
std::size_t FromCharsRows(const char* p, const char* end, double* values, std::size_t room) {
  auto blanks = [&] {
    while (p < end && (*p == '\n' || *p == '\r' || *p == ' ' || *p == '\t')) ++p;
  };
  std::size_t count = 0;
  blanks();
  while (p < end) {
    // The row index, then the values of the row.
    long index = 0;
    auto r = std::from_chars(p, end, index);
    if (r.ec != std::errc()) break;
    p = r.ptr;
    for (int v = 0; v < kVectors && count < room; ++v) {
      blanks();
      auto d = std::from_chars(p, end, values[count++]);
      p = d.ptr;
    }
    blanks();
  }
  return count % kVectors == 0 ? count : 0;
}

// The file read and every number of its values converted with
// std::from_chars (the fastest conversion the standard library has, in the
// C locale by definition) into storage of its own, the rows split at row
// starts between as many threads as the loader uses. The file's buffer and
// the values' storage are had and touched before the clock starts, so that
// only the reading and the conversion are timed.
void BM_FromCharsAsciiValues(benchmark::State& state) {
  const std::string& path = Files().ascii;
  if (!HaveFile(state, path)) return;
  const std::size_t fileSize = std::filesystem::file_size(path);
  std::vector<char> buffer(fileSize + 1);
  const int threads = qv::MaxParallelParts();
  // Each part's values go to its own stretch, as long as its text allows.
  std::vector<double> values(fileSize / 8 + static_cast<std::size_t>(threads) * 8);
  const std::size_t start = ValuesStart(buffer.data(), ReadInto(path, buffer.data(), fileSize), "Values:");
  std::vector<std::size_t> counts(threads);
  for (auto _ : state) {
    const std::size_t size = ReadInto(path, buffer.data(), fileSize);
    const char* text = buffer.data();
    OnThreads(threads, [&](int k) {
      const std::size_t from = k == 0 ? start : RowStartFrom(text, size, start + (size - start) * k / threads);
      const std::size_t to =
          k + 1 == threads ? size : RowStartFrom(text, size, start + (size - start) * (k + 1) / threads);
      const std::size_t first = (from - start) / 8;
      const std::size_t room = (k + 1 == threads ? values.size() : (to - start) / 8) - first;
      double* out = values.data() + first;
      counts[k] = from < to ? FromCharsRows(text + from, text + to, out, room) : 0;
    });
    std::size_t count = 0;
    for (std::size_t c : counts) count += c;
    if (count == 0 || std::find(counts.begin(), counts.end(), 0) != counts.end()) {
      state.SkipWithError("the values are not whole rows");
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["threads_used"] = threads;
}

void BM_CopyFile(benchmark::State& state) {
  const std::string& path = Files().binary;
  if (!HaveFile(state, path)) return;
  std::string copy = Files().dir + "/copy.raw";
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) std::fwrite(block.data(), 1, n, out);
    std::fclose(in);
    std::fclose(out);
    std::remove(copy.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// ASCII files of time and one signal, written as ngspice writes them, of
// 1e6 and 1e7 points: the growth of the load with the file's length.
struct GrowthFiles {
  std::string dir;
  std::string million;
  std::string tenMillion;
  static std::string Write(const std::string& path, long points) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::string();
    std::fprintf(f,
                 "Title: growth\nDate: Thu Dec 24 12:00:00  2026\nPlotname: Transient Analysis\nFlags: real\n"
                 "No. Variables: 2\nNo. Points: %ld\nVariables:\n\t0\ttime\ttime\n\t1\tv(out)\tvoltage\n"
                 "Values:\n",
                 points);
    for (long i = 0; i < points; ++i) {
      const double t = static_cast<double>(i) * 1e-9;
      std::fprintf(f, " %ld\t%.15e\n\t%.15e\n\n", i, t, std::sin(t * 6.283185307179586e3) * 0.5);
    }
    // On the disk before any timing: the write-back of half a gigabyte would
    // otherwise fall into the first loads.
    const bool written = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    return std::fclose(f) == 0 && written ? path : std::string();
  }
  GrowthFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir = pattern;
    million = Write(dir + "/million.raw", 1000000);
    tenMillion = Write(dir + "/ten_million.raw", 10000000);
  }
  ~GrowthFiles() { std::filesystem::remove_all(dir); }
};

const GrowthFiles& Growth() {
  static GrowthFiles files;
  return files;
}

// times loads of the file, each by qvdump (the viewer's loader, which lists
// the vectors) in a fresh process: what a user's first load of it costs,
// its memory had from the system.
void LoadPoints(benchmark::State& state, const std::string& path, int times) {
  if (!HaveFile(state, path)) return;
  qv::StartOptions options;
  options.stdoutPath = "/dev/null";
  const std::vector<std::string> command = {std::string(QV_BIN_DIR) + "/qvdump", path};
  for (auto _ : state) {
    for (int k = 0; k < times; ++k) {
      const qv::RunResult r = qv::RunProgramAndWait(command, options);
      if (!r.started || r.exitCode != 0) {
        state.SkipWithError("qvdump did not load the file");
        return;
      }
    }
  }
  state.counters["threads_used"] = qv::MaxParallelParts();
}

// 1e7 points at most 1.15 times ten loads of 1e6: the time grows as the file.
void BM_AsciiGrowthProject(benchmark::State& state) {
  LoadPoints(state, Growth().tenMillion, 1);
  state.counters["limit_ratio"] = 1.15;
}
void BM_AsciiGrowthReference(benchmark::State& state) { LoadPoints(state, Growth().million, 10); }

BENCHMARK(BM_AsciiGrowthProject)->Name("Goal/RawLoadAscii1e7/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AsciiGrowthReference)
    ->Name("Goal/RawLoadAscii1e7/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_LoadRawFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK(BM_RawLoadBinaryValuesProject)
    ->Name("Goal/RawLoadBinaryValues/project")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CopyValuesIntoVectors)
    ->Name("Goal/RawLoadBinaryValues/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadFileIntoBuffer)->Name("Goal/RawLoadBinaryValues/floor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawLoadAsciiProject)->Name("Goal/RawLoadAscii/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FromCharsAsciiValues)->Name("Goal/RawLoadAscii/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
