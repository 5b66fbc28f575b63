#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "common/message_box.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"

namespace qvfuzz {

namespace {

void RemoveFuzzFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FuzzFolder(), ignored);
}

}  // namespace

const std::string& FuzzFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_fuzz_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  static const bool removedAtExit = std::atexit(RemoveFuzzFolder) == 0;
  (void)removedAtExit;
  return folder;
}

std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

void LoadViewerDataFile(const std::string& name, qv::viewer::DataFileKind kind, const std::uint8_t* data,
                        std::size_t size) {
  using namespace qv::viewer;
  const std::string path = WriteFuzzFile(name, data, size);
  ScopedViewerState state;
  qv::ScopedScriptedMessages boxes;
  InitDataFileNames();
  Data().gDataFolder = FuzzFolder() + "/";
  SetDataClassCount(kViewerDataClasses);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    if (!OpenDataClassScratch(c, 0)) std::abort();
  }
  SetDataFileNames(path, kind);
  StoreReadActions actions;
  const DataFileLoad load = LoadDataFile(Data().gDataFileName, kind, true, actions);
  StoreDataFileLoad(load);
  ResetDataStore();
  ResetDataFileNames();
}

}  // namespace qvfuzz
