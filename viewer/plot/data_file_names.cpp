/*
 * Derives the names of the files that go with one data file and keeps them in globals: the
 * companions share its folder and base name and differ in extension. SetDataFileNames also adds an
 * entry to the shared probe source table, so repeated calls add up sources until
 * ResetDataFileNames empties it. InitDataFileNames clears the file names in the whole table before
 * it does that same reset.
 */
#include "viewer/plot/data_file_names.h"

#include <cstdlib>

#include "common/find_file.h"
#include "viewer/data/data_file_helpers.h"
#include "viewer/data/data_store.h"

namespace qv::viewer {

std::string gDataFileName;
std::string gDataFolder;
std::string gWaveformDataName;
std::string gFormatBase;
std::string gHistoryBase;
std::string gRunListFile;
std::string gAudioFileName;
int gDataFileKind = 0;
std::string gCurrentRunLabel;

namespace {

constexpr std::size_t kMaxDataPath = 512;

struct SplitPath {
  std::string folder;  // with its trailing slash, or empty
  std::string base;
  std::string extension;  // with its dot, or empty
};

SplitPath Split(const std::string& path) {
  SplitPath s;
  std::size_t slash = path.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  s.folder = path.substr(0, nameStart);
  std::string name = path.substr(nameStart);
  std::size_t dot = name.rfind('.');
  // A leading dot belongs to the base: ".out" has no extension, while "a.b.out" splits into "a.b"
  // and ".out".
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

void SetDataFileNames(const std::string& name, int kind) {
  SplitPath given = Split(name);
  std::string dataName = given.extension.empty() ? given.folder + given.base + ".out" : name;
  // A negative kind leaves the choice to the extension; a kind of 0 or more is taken as given.
  if (kind < 0 && EqualsNoCase(given.extension, ".LOG")) kind = kLtspiceLogKind;

  std::string full;
  // The name as given is used when no full path can be made or the path has 512 characters or
  // more.
  if (!MakeFullPath(dataName, &full) || full.size() >= kMaxDataPath) full = dataName;
  SplitPath parts = Split(full);
  gDataFolder = parts.folder;
  gDataFileName = full;
  std::string base = parts.folder + parts.base;
  gFormatBase = base + ".F";
  gHistoryBase = base + ".W";
  gRunListFile = base + ".RUNS";
  gWaveformDataName = base + (kind == kLtspiceLogKind ? ".RAW" : ".SAV");

  ++gProbeSourceCount;
  if (gProbeSourceCount >= 1 && gProbeSourceCount <= kMaxProbeSources) {
    gProbeSourceFiles[gProbeSourceCount - 1].fileName = gWaveformDataName;
  }
  // Sources are numbered from 1, with source n in entry n - 1. The count rises past the end of the
  // table, but such a source gets no entry and the current source becomes 0.
  gCurrentProbeSource = gProbeSourceCount <= kMaxProbeSources ? gProbeSourceCount : 0;
}

std::string DataFileCaption(const std::string& programTitle) {
  SplitPath parts = Split(gDataFileName);
  return programTitle + " - " + parts.base + parts.extension;
}

void ResetDataFileNames() {
  gDataFileKind = 0;
  gDataFileName.clear();
  gDataFolder = SystemTempFolder() + "/";
  gWaveformDataName.clear();
  gRunListFile.clear();
  gFormatBase.clear();
  gHistoryBase.clear();
  gAudioFileName.clear();
  for (int i = 0; i < gProbeSourceCount && i < kMaxProbeSources; ++i) gProbeSourceFiles[i] = ProbeSourceFile{};
  gProbeSourceCount = 0;
  gCurrentProbeSource = 0;
}

void InitDataFileNames() {
  // With the count at 0 the loop in ResetDataFileNames touches no entry, so the names are cleared
  // here directly.
  gProbeSourceCount = 0;
  for (ProbeSourceFile& entry : gProbeSourceFiles) entry.fileName.clear();
  ResetDataFileNames();
}

void ClearLoadedDataClasses() {
  for (int dataClass : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    if (dataClass < gDataClassCount) ClearDataClass(dataClass);
  }
  gCurrentRunLabel.clear();
}

}  // namespace qv::viewer
