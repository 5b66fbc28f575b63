#include "viewer/shell/run_navigation.h"

#include <string>

#include "viewer/data/data_file_names.h"
#include "viewer/data/directives.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/run_list.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/data_file_opening.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {

namespace {

// The names derived from the data file, kept while a run's file is read in
// its place: the run list stays the one of the first file, and going back
// takes no new entry in the table of data source files.
struct DataFileNaming {
  std::string folder, fileName, formatBase, historyBase, runListFile, waveformName;
  int probeSource = 0;

  static DataFileNaming Current() {
    const ViewerData& d = Data();
    return {d.gDataFolder,   d.gDataFileName,      d.gFormatBase, d.gHistoryBase,
            d.gRunListFile, d.gWaveformDataName, d.gCurrentProbeSource};
  }
  void Restore() const {
    ViewerData& d = Data();
    d.gDataFolder = folder;
    d.gDataFileName = fileName;
    d.gFormatBase = formatBase;
    d.gHistoryBase = historyBase;
    d.gRunListFile = runListFile;
    d.gWaveformDataName = waveformName;
    d.gCurrentProbeSource = probeSource;
    if (ViewerWindow* window = CurrentViewerWindow()) window->SetCaption(DataFileCaption(kProgramTitle));
  }
};

// Names the entry's file as the data file (the run list stays) and reads it
// with its run label; true when it added vectors.
bool ReadRunEntry(int index, bool besideOlderData) {
  RunListEntry& e = Data().gRunList[index];
  const std::string runList = Data().gRunListFile;
  const std::string label = RunLabelOfEntry(index);
  NameDataFile(e.fileName, kKindFromExtension);
  Data().gRunListFile = runList;
  Data().gCurrentRunLabel = label;
  const bool read = LoadNamedDataFile(kKindFromExtension, besideOlderData) > 0;
  Data().gCurrentRunLabel.clear();
  if (read) {
    e.loaded = true;
    e.label = label;
  }
  return read;
}

void ClearPreviousRunsData() {
  ClearAllPlots();
  ClearDirectiveState();
  ClearLoadedDataClasses();
  ClearUserParameters();
  ResetListingInfo();
  for (RunListEntry& e : Data().gRunList) e.loaded = false;
}

bool DataFileOpen() { return Data().gCurrentRunIndex >= 0; }

}  // namespace

int LoadRun() {
  const int count = ReadRunList();
  if (count <= 0) return 0;
  const int index = Data().gCurrentRunIndex;
  if (index < 0) return 0;
  if (index > count) {
    InfoBox("No more multiple/parallel runs available");
    return 0;
  }
  bool kept = false;
  if (AnyDataLoaded()) {
    if (AskQuestionBox(0, "Do you want to clear previous runs data?") == 1)
      ClearPreviousRunsData();
    else
      kept = true;
  }
  const DataFileNaming first = DataFileNaming::Current();
  RunListEntry& e = Data().gRunList[index];
  if (!e.loaded && !ReadRunEntry(index, kept)) {
    // The names go back to the file whose data is on show.
    first.Restore();
    return 0;
  }
  if (kept && PlotsShown()) {
    first.Restore();
    AddRunCopiesForRunInfo(e.label.c_str());
    return 2;
  }
  PlotLoadedData();
  return 1;
}

void LoadNextRun() {
  if (!DataFileOpen()) return;
  ++Data().gCurrentRunIndex;
  if (LoadRun() == 0) --Data().gCurrentRunIndex;
}

void LoadPreviousRun() {
  if (!DataFileOpen()) return;
  if (Data().gCurrentRunIndex == 0) {
    InfoBox("At first multiple/parallel run");
    return;
  }
  --Data().gCurrentRunIndex;
  if (LoadRun() == 0) ++Data().gCurrentRunIndex;
}

void LoadFirstRun() {
  if (!DataFileOpen()) return;
  const int index = Data().gCurrentRunIndex;
  if (index == 0) {
    InfoBox("At first multiple/parallel run");
    return;
  }
  Data().gCurrentRunIndex = 0;
  if (LoadRun() == 0) Data().gCurrentRunIndex = index;
}

void LoadLastRun() {
  if (!DataFileOpen()) return;
  const int count = ReadRunList();
  if (count <= 0) return;
  const int index = Data().gCurrentRunIndex;
  Data().gCurrentRunIndex = count;
  if (LoadRun() == 0) Data().gCurrentRunIndex = index;
}

void LoadAllRuns() {
  const int count = ReadRunList();
  if (count <= 0) return;
  const bool plotsShown = PlotsShown();
  // Yes: fresh plots of every run; No: the runs join the plots on show.
  if (plotsShown && AskQuestionBox(0, "Do you want to clear plot?") == 1) ClearAllPlots();
  // With plots on show the data file itself is loaded already.
  const int start = plotsShown ? 1 : 0;
  const DataFileNaming first = DataFileNaming::Current();
  int read = 0;
  int present = 0;
  for (int i = start; i <= count; ++i) {
    if (Data().gRunList[i].loaded) {
      ++present;
      continue;
    }
    if (ReadRunEntry(i, AnyDataLoaded())) ++read;
  }
  if (read > 0) first.Restore();
  if (read + present == 0) return;
  if (PlotsShown())
    AddRunCopiesOfTraces(0);
  else
    PlotLoadedData();
}

}  // namespace qv::viewer
