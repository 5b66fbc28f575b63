// Load time of an 80 MB binary raw file beside the time of copying the same
// file: the reader should cost little more than the bytes it moves.
#include <benchmark/benchmark.h>

#include <cstdio>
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

struct BigFile {
  std::string dir;
  std::string path;
  BigFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir = pattern;
    std::string log;
    path = qvtest::MakeBigRawFile(dir, &log);
    if (path.empty()) std::fprintf(stderr, "ngspice could not make the file:\n%s\n", log.c_str());
  }
  ~BigFile() { std::filesystem::remove_all(dir); }
};

const BigFile& File() {
  static BigFile file;
  return file;
}

void BM_LoadRawFile(benchmark::State& state) {
  const BigFile& f = File();
  if (f.path.empty()) {
    state.SkipWithError("no raw file");
    return;
  }
  qv::ScopedScriptedMessages quiet;
  for (auto _ : state) {
    InitDataFileNames();
    SetDataClassCount(kViewerDataClasses);
    SetDataFileNames(f.path, kKindFromExtension);
    for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
      OpenDataClassScratch(c, 0);
    }
    StoreReadActions actions;
    const int n = LoadDataFile(Data().gDataFileName, kKindFromExtension, false, actions).result;
    if (n != 5) state.SkipWithError("the file did not load");
    ResetDataStore();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(f.path)));
}

void BM_CopyFile(benchmark::State& state) {
  const BigFile& f = File();
  if (f.path.empty()) {
    state.SkipWithError("no raw file");
    return;
  }
  std::string copy = f.dir + "/copy.raw";
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.path.c_str(), "rb");
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) std::fwrite(block.data(), 1, n, out);
    std::fclose(in);
    std::fclose(out);
    std::remove(copy.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(f.path)));
}

BENCHMARK(BM_LoadRawFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
