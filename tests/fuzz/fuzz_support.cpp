/*
 * Passes each input to the readers through a real file: the bytes go into one folder per process,
 * and the reader gets the path. Both viewer helpers build the data store in the same order, with
 * file names first, then the data folder, the class count and a scratch for each of four classes.
 * They reset the store before the names, while the scoped state still stands. A folder, file or
 * scratch that cannot be made aborts the process, so it is not mistaken for a rejected input.
 */
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/message_box.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qvfuzz {

namespace {

void RemoveFuzzFolder() {
  // Takes the failure as a value, since a filesystem_error thrown from an exit handler would end
  // in std::terminate.
  std::error_code ignored;
  std::filesystem::remove_all(FuzzFolder(), ignored);
}

}  // namespace

const std::string& FuzzFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_fuzz_XXXXXX").string();
    // mkdtemp writes the real name over the six X's, so pattern must be writable and afterwards
    // holds the folder's path.
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  // Registered once, after folder is built: exit work runs in reverse order, so the handler still
  // finds the string alive.
  static const bool removedAtExit = std::atexit(RemoveFuzzFolder) == 0;
  (void)removedAtExit;
  return folder;
}

std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  // An empty input skips fwrite, as data may then be null, and still leaves an empty file.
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
  // Must precede the load, which takes its name from gDataFileName and not from path.
  SetDataFileNames(path, kind);
  StoreReadActions actions;
  const DataFileLoad load = LoadDataFile(Data().gDataFileName, kind, true, actions);
  StoreDataFileLoad(load);
  ResetDataStore();
  ResetDataFileNames();
}

void WithPlotsShown(const std::function<void()>& read) {
  using namespace qv::viewer;
  ScopedViewerState state;
  qv::ScopedScriptedMessages boxes;
  InitDataFileNames();
  Data().gDataFolder = FuzzFolder() + "/";
  SetDataClassCount(kViewerDataClasses);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    if (!OpenDataClassScratch(c, 0)) std::abort();
  }
  InitPlotDefaults();
  Data().gCurrentAnalysis = kAnalysisTransient;
  // 21 points, 0.1 ms apart, from 0 to 2 ms: V(IN) stays at 1, V(OUT) climbs from 1 - 0.04 * 20 =
  // 0.2 to 1.
  std::vector<double> time(21), in(21, 1.0), out(21);
  for (int i = 0; i < 21; ++i) {
    time[i] = i * 1e-4;
    out[i] = 1.0 - 0.04 * (20 - i);
  }
  // Added first because the two voltages are given this vector as their x.
  DataVector* x =
      AddDataVector(time.data(), 21, "TIME", kSimulationDataClass, kAnalysisTransient, 0, 0, nullptr, -1, -1);
  AddDataVector(in.data(), 21, "V(IN)", kSimulationDataClass, kAnalysisTransient, 0, 0, x, -1, -1);
  AddDataVector(out.data(), 21, "V(OUT)", kSimulationDataClass, kAnalysisTransient, 0, 0, x, -1, -1);
  PlotVariableRequest requests[2];
  for (int i = 0; i < 2; ++i) {
    InitPlotVariableRequest(&requests[i]);
    std::snprintf(requests[i].variableName, sizeof requests[i].variableName, "%s", i ? "V(OUT)" : "V(IN)");
    requests[i].plotIndex = i;
  }
  LoadPlotVariables(requests, 2, kSimulationDataClass);
  for (PlotVariableRequest& r : requests) FreePlotVariableRequest(&r);
  PlotSetup();
  read();
  ClearTraceList();
  ResetDataStore();
  ResetDataFileNames();
}

}  // namespace qvfuzz
