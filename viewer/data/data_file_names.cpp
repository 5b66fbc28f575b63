/*
 * Turns one data file name into the set of names the viewer works with and keeps them in the
 * shared viewer state. SetDataFileNames completes the name, splits it and hangs each derived
 * extension on the same folder and base, then enters the binary data file in the PROBE source
 * table. A caller that may have to back out takes CurrentDataFileNames first and hands it to
 * RestoreDataFileNames if reading fails. InitDataFileNames comes once before these, and
 * ResetDataFileNames returns to having no file.
 */
#include "viewer/data/data_file_names.h"

#include <cstdlib>

#include "common/find_file.h"
#include "viewer/data/data_file_helpers.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

namespace {

constexpr std::size_t kMaxDataPath = 512;

struct SplitPath {
  std::string folder;  // with its trailing slash, or empty
  std::string base;
  std::string extension;  // with its dot, or empty
};

// Folder, base and extension joined again give the path unchanged: "/a/b.c/run.tr0" becomes
// "/a/b.c/", "run" and ".tr0". The dot is sought in the name alone, so one in a folder does not
// count, and a leading dot belongs to the base.
SplitPath Split(const std::string& path) {
  SplitPath s;
  std::size_t slash = path.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  s.folder = path.substr(0, nameStart);
  std::string name = path.substr(nameStart);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    s.base = name.substr(0, dot);
    s.extension = name.substr(dot);
  } else {
    s.base = name;
  }
  return s;
}

}  // namespace

std::string SystemTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void SetDataFileNames(const std::string& name, DataFileKind kind) {
  SplitPath given = Split(name);
  std::string dataName = given.extension.empty() ? given.folder + given.base + ".out" : name;
  if (kind == kKindFromExtension && EqualsNoCase(given.extension, ".LOG")) kind = kKindLtspiceLog;

  std::string full;
  // A path that cannot be completed, or has 512 characters or more, is used as it was given.
  if (!MakeFullPath(dataName, &full) || full.size() >= kMaxDataPath) full = dataName;
  SplitPath parts = Split(full);
  Data().gDataFolder = parts.folder;
  Data().gDataFileName = full;
  std::string base = parts.folder + parts.base;
  Data().gFormatBase = base + ".F";
  Data().gHistoryBase = base + ".W";
  Data().gRunListFile = base + ".RUNS";
  Data().gWaveformDataName = DataFileSibling(full, kind == kKindLtspiceLog ? ".RAW" : ".SAV");

  ++Data().gProbeSourceCount;
  // The count goes on past the end of the table, so the entry is written only while it fits; the
  // current source is then 0. Sources are numbered from 1, entries from 0.
  if (Data().gProbeSourceCount >= 1 && Data().gProbeSourceCount <= kMaxProbeSources) {
    Data().gProbeSourceFiles[Data().gProbeSourceCount - 1].fileName = Data().gWaveformDataName;
  }
  Data().gCurrentProbeSource = Data().gProbeSourceCount <= kMaxProbeSources ? Data().gProbeSourceCount : 0;
}

std::string DataFileSibling(const std::string& dataFileName, const std::string& extension) {
  SplitPath parts = Split(dataFileName);
  return parts.folder + parts.base + extension;
}

std::string DataFileCaption(const std::string& programTitle) {
  SplitPath parts = Split(Data().gDataFileName);
  return programTitle + " - " + parts.base + parts.extension;
}

DataFileNames CurrentDataFileNames() {
  // The values follow the field order of DataFileNames; two strings swapped here would still
  // compile.
  const auto& d = Data();
  return {d.gDataFileName, d.gDataFolder, d.gWaveformDataName, d.gFormatBase, d.gHistoryBase, d.gRunListFile,
          d.gDataFileKind, d.gProbeSourceCount, d.gCurrentProbeSource};
}

void RestoreDataFileNames(const DataFileNames& names) {
  auto& d = Data();
  d.gDataFileName = names.dataFileName;
  d.gDataFolder = names.dataFolder;
  d.gWaveformDataName = names.waveformDataName;
  d.gFormatBase = names.formatBase;
  d.gHistoryBase = names.historyBase;
  d.gRunListFile = names.runListFile;
  d.gDataFileKind = names.kind;
  // The table entry of the abandoned name stays, and the next SetDataFileNames writes over its
  // file name.
  d.gProbeSourceCount = names.probeSourceCount;
  d.gCurrentProbeSource = names.currentProbeSource;
}

void ResetDataFileNames() {
  Data().gDataFileKind = kKindListing;
  Data().gDataFileName.clear();
  Data().gDataFolder = SystemTempFolder() + "/";
  Data().gWaveformDataName.clear();
  Data().gRunListFile.clear();
  Data().gFormatBase.clear();
  Data().gHistoryBase.clear();
  Data().gAudioFileName.clear();
  // The count may exceed the table, hence the second bound. It is set to zero only after it has
  // served this loop.
  for (int i = 0; i < Data().gProbeSourceCount && i < kMaxProbeSources; ++i) Data().gProbeSourceFiles[i] = ProbeSourceFile{};
  Data().gProbeSourceCount = 0;
  Data().gCurrentProbeSource = 0;
}

void InitDataFileNames() {
  // With the count at zero the reset below skips its table loop, so the entries are cleared here.
  Data().gProbeSourceCount = 0;
  for (ProbeSourceFile& entry : Data().gProbeSourceFiles) entry.fileName.clear();
  ResetDataFileNames();
}

void ClearLoadedDataClasses() {
  for (int dataClass : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    // A class not set up is skipped, as ClearDataClass would show an error box for it.
    if (dataClass < Data().gDataClassCount) ClearDataClass(dataClass);
  }
  Data().gCurrentRunLabel.clear();
}

}  // namespace qv::viewer
