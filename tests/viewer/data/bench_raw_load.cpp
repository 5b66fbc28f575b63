// Load time of big raw files beside the least work that any loader of them
// does: an 80 MB binary file against reading it into a buffer and against
// reading it and sorting its values into one array per vector; an ASCII file
// against reading it and converting every number with std::from_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
}

// The file read in blocks of whole rows and each row's values copied into
// their vectors, whose memory is had before the clock starts.
void BM_CopyValuesIntoVectors(benchmark::State& state) {
  const std::string& path = Files().binary;
  if (!HaveFile(state, path)) return;
  const std::size_t size = std::filesystem::file_size(path);
  std::vector<char> head(1 << 16);
  const std::size_t start = ValuesStart(head.data(), ReadInto(path, head.data(), head.size()), "Binary:");
  const std::size_t rowBytes = kVectors * sizeof(double);
  const std::size_t rows = (size - start) / rowBytes;
  std::vector<std::vector<double>> columns(kVectors, std::vector<double>(rows));
  std::vector<char> block((std::size_t(1) << 20) / rowBytes * rowBytes);
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t row = 0;
    ::lseek(fd, static_cast<off_t>(start), SEEK_SET);
    ssize_t n;
    while (row < rows && (n = ::read(fd, block.data(), block.size())) > 0) {
      const std::size_t count = std::min(rows - row, static_cast<std::size_t>(n) / rowBytes);
      for (std::size_t r = 0; r < count; ++r, ++row) {
        for (int v = 0; v < kVectors; ++v) {
          std::memcpy(&columns[v][row], block.data() + r * rowBytes + v * sizeof(double), sizeof(double));
        }
      }
    }
    ::close(fd);
    benchmark::DoNotOptimize(columns[kVectors - 1].data());
  }
}

// The file read and every number of its values converted with
// std::from_chars (the fastest conversion the standard library has, in the
// C locale by definition) into storage of its own. The file's buffer and
// the values' storage are had and touched before the clock starts, so that
// only the reading and the conversion are timed.
void BM_FromCharsAsciiValues(benchmark::State& state) {
  const std::string& path = Files().ascii;
  if (!HaveFile(state, path)) return;
  const std::size_t fileSize = std::filesystem::file_size(path);
  std::vector<char> buffer(fileSize + 1);
  std::vector<double> values(fileSize / 8);
  const std::size_t start = ValuesStart(buffer.data(), ReadInto(path, buffer.data(), fileSize), "Values:");
  for (auto _ : state) {
    const std::size_t size = ReadInto(path, buffer.data(), fileSize);
    const char* p = buffer.data() + start;
    const char* end = buffer.data() + size;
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
      for (int v = 0; v < kVectors && count < values.size(); ++v) {
        blanks();
        auto d = std::from_chars(p, end, values[count++]);
        p = d.ptr;
      }
      blanks();
    }
    if (count % kVectors != 0 || count == 0) state.SkipWithError("the values are not whole rows");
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
BENCHMARK(BM_FromCharsAsciiValues)->Name("Goal/RawLoadAscii/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
