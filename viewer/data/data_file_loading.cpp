/*
 * Picks the reader for a data file by its kind, runs it against the shared data store and sums up
 * the outcome in one value. LoadDataFile notes where the vector list of each class ends, lets the
 * reader append, then judges the load by the growth of the total count, or cuts the lists back
 * when the user cancelled. The caption texts and the audio file name wait in the result until the
 * caller passes it to StoreDataFileLoad.
 */
#include "viewer/data/data_file_loading.h"

#include "common/file_set.h"
#include "common/message_log.h"
#include "viewer/data/complex_text_import.h"
#include "viewer/data/csdf_file.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_table_file.h"
#include "viewer/data/touchstone_file.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/wave_file.h"

namespace qv::viewer {

DataFileLoad LoadDataFile(const std::string& path, DataFileKind kind, bool takeTexts, DataReadActions& actions) {
  DataFileLoad load;
  if (path.empty()) return load;
  if (kind == kKindFromExtension) kind = DataFileKindOf(path);
  load.kind = kind;
  // The simulator replaces its listing and data file as one set known by
  // the listing: a set a killed run left half in place is finished first.
  if (kind == kKindRaw || kind == kKindXspiceListing || kind == kKindListing) {
    // Both spellings are tried because DataFileSibling puts the extension on exactly as given, and
    // file names can differ by case alone.
    qv::ResolveFileSet(DataFileSibling(path, ".OUT"));
    qv::ResolveFileSet(DataFileSibling(path, ".out"));
  }
  qv::ScopedMessageLog log;
  const long before = Data().gTotalVectorCount;
  // The vectors before the load stay whatever becomes of it.
  DataVector* lastBefore[kMaxDataClasses] = {};
  // A null tail marks a class that was empty, so a cancel empties it again. The tails stay usable
  // only while the readers append and remove nothing.
  for (int c = 0; c < Data().gDataClassCount; ++c) lastBefore[c] = Data().gDataClasses[c].last;
  ScopedLoadRun running;
  ShowStatusMessage("Reading file...");
  DataRead& read = load.read;
  // A run of a run list labels the vectors it reads (a PROBE block names
  // its own run, or takes the label itself).
  const bool labelled = !Data().gCurrentRunLabel.empty() && kind != kKindProbe;
  if (labelled) SelectRunInfoName(Data().gCurrentRunLabel.c_str(), kSimulationDataClass);
  switch (kind) {
    case kKindText: read = ReadTextDataFile(path, takeTexts); break;
    case kKindRaw: read = ReadSpice3Raw(path, true); break;
    case kKindCsdf:
    case kKindHspice: read = ReadCsdfFile(path, true); break;
    case kKindProbe: read = ReadProbeDataFile(path); break;
    case kKindComplexText: read = ImportComplexTextFile(path, takeTexts); break;
    case kKindWave:
      read = ReadWaveFile(path);
      if (read.code > 0) load.audioFileName = path;
      break;
    case kKindXspiceListing: read = ReadXspiceListing(path, actions); break;
    case kKindLtspiceLog: read = ReadLtspiceRaw(DataFileSibling(path, ".RAW"), true); break;
    case kKindTouchstone: read = ReadTouchstoneFile(path, takeTexts); break;
    default: read = ReadSpiceListing(path, actions); break;
  }
  // AddDataVector stamps the current label on what it adds, so it is taken off here before later
  // vectors can inherit it.
  if (labelled) ClearCurrentRunInfo(kSimulationDataClass);
  // A kind above the last known one counts as a listing, since the default case reads it as one.
  const bool listing = kind == kKindListing || kind == kKindXspiceListing || kind > kKindTouchstone;
  if (listing && Data().gListingInfo.errorCount > 0) actions.ListingHasErrors();
  ReleaseStatusMessage();
  read.messages = log.Texts();
  if (LoadCancelRequested()) {
    load.cancelled = true;
    for (int c = 0; c < Data().gDataClassCount; ++c) RemoveDataVectorsAfter(c, lastBefore[c]);
  }
  // A cancelled load has just brought the count back to its old value, so its result is 0 too.
  load.result = Data().gTotalVectorCount > before ? read.code : 0;
  return load;
}

void StoreDataFileLoad(const DataFileLoad& load) {
  Data().gDataFileKind = load.kind;
  Data().gAudioFileName = load.audioFileName;
  // A load without texts leaves the captions of the earlier file in place.
  if (load.read.texts) Data().gDataFileTexts = *load.read.texts;
  ApplyListingHeaderTexts(load.read.header, &Data().gListingInfo);
  if (load.kind == kKindProbe) Data().gListingInfo.dataResult = load.read.code;
}

}  // namespace qv::viewer
