// Load time of big raw files beside the least work that any loader of them
// does: an 80 MB binary file against reading it into a buffer and against
// reading it and sorting its values into one array per vector; an ASCII file
// against reading it and converting every number with strtod in the C
// locale, as a plain C loader (the engine's own among them) converts them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/message_box.h"
#include "tests/viewer/data/big_raw_fixture.h"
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

// The whole file in a buffer of its size, as a plain reader gets it.
std::unique_ptr<char[]> ReadWhole(const std::string& path, std::size_t* size) {
  *size = std::filesystem::file_size(path);
  std::unique_ptr<char[]> buffer(new char[*size + 1]);
  int fd = ::open(path.c_str(), O_RDONLY);
  std::size_t done = 0;
  while (fd >= 0 && done < *size) {
    ssize_t n = ::read(fd, buffer.get() + done, *size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  buffer[done] = '\0';
  *size = done;
  return buffer;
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

void LoadOnce(benchmark::State& state, const std::string& path) {
  InitDataFileNames();
  SetDataClassCount(kViewerDataClasses);
  SetDataFileNames(path, kKindFromExtension);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    OpenDataClassScratch(c, 0);
  }
  StoreReadActions actions;
  const int n = LoadDataFile(Data().gDataFileName, kKindFromExtension, false, actions).result;
  if (n != kVectors) state.SkipWithError("the file did not load");
  ResetDataStore();
}

void LoadRawFile(benchmark::State& state, const std::string& path, double limitRatio) {
  if (!HaveFile(state, path)) return;
  qv::ScopedScriptedMessages quiet;
  for (auto _ : state) LoadOnce(state, path);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
  if (limitRatio > 0) state.counters["limit_ratio"] = limitRatio;
}

void BM_LoadRawFile(benchmark::State& state) { LoadRawFile(state, Files().binary, 0); }
void BM_RawLoadBinaryProject(benchmark::State& state) { LoadRawFile(state, Files().binary, 3); }
void BM_RawLoadBinaryValuesProject(benchmark::State& state) { LoadRawFile(state, Files().binary, 1.5); }
void BM_RawLoadAsciiProject(benchmark::State& state) { LoadRawFile(state, Files().ascii, 0.5); }

void BM_ReadFileIntoBuffer(benchmark::State& state) {
  const std::string& path = Files().binary;
  if (!HaveFile(state, path)) return;
  for (auto _ : state) {
    std::size_t size = 0;
    std::unique_ptr<char[]> buffer = ReadWhole(path, &size);
    benchmark::DoNotOptimize(buffer.get());
  }
}

// The file read, and each vector's values copied out of the rows into an
// array of its own.
void BM_CopyValuesIntoVectors(benchmark::State& state) {
  const std::string& path = Files().binary;
  if (!HaveFile(state, path)) return;
  for (auto _ : state) {
    std::size_t size = 0;
    std::unique_ptr<char[]> buffer = ReadWhole(path, &size);
    const std::size_t start = ValuesStart(buffer.get(), size, "Binary:");
    const std::size_t rows = (size - start) / (kVectors * sizeof(double));
    const char* values = buffer.get() + start;
    std::unique_ptr<double[]> columns[kVectors];
    for (auto& column : columns) column.reset(new double[rows]);
    // One pass over the rows, each value to its vector.
    for (std::size_t r = 0; r < rows; ++r) {
      for (int v = 0; v < kVectors; ++v) {
        std::memcpy(&columns[v][r], values + (r * kVectors + v) * sizeof(double), sizeof(double));
      }
    }
    for (auto& column : columns) benchmark::DoNotOptimize(column.get());
  }
}

// The file read and every number of its values converted with strtod.
void BM_StrtodAsciiValues(benchmark::State& state) {
  const std::string& path = Files().ascii;
  if (!HaveFile(state, path)) return;
  for (auto _ : state) {
    std::size_t size = 0;
    std::unique_ptr<char[]> buffer = ReadWhole(path, &size);
    const std::size_t start = ValuesStart(buffer.get(), size, "Values:");
    std::vector<double> values;
    values.reserve(size / sizeof(double));
    char* p = buffer.get() + start;
    char* end = buffer.get() + size;
    while (p < end) {
      // The row index, then the values of the row.
      char* next = nullptr;
      std::strtol(p, &next, 10);
      if (next == p) break;
      p = next;
      for (int v = 0; v < kVectors; ++v) {
        values.push_back(std::strtod(p, &next));
        p = next;
      }
      while (p < end && (*p == '\n' || *p == '\r' || *p == ' ' || *p == '\t')) ++p;
    }
    if (values.size() % kVectors != 0) state.SkipWithError("the values are not whole rows");
    benchmark::DoNotOptimize(values.data());
  }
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

BENCHMARK(BM_LoadRawFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK(BM_RawLoadBinaryProject)->Name("Goal/RawLoadBinary/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileIntoBuffer)->Name("Goal/RawLoadBinary/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawLoadBinaryValuesProject)
    ->Name("Goal/RawLoadBinaryValues/project")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CopyValuesIntoVectors)
    ->Name("Goal/RawLoadBinaryValues/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RawLoadAsciiProject)->Name("Goal/RawLoadAscii/project")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StrtodAsciiValues)->Name("Goal/RawLoadAscii/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
