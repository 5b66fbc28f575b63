#include "viewer/data/data_file_loading.h"

#include "viewer/data/data_store.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/plot/data_file_names.h"

namespace qv::viewer {

int DataFileKind(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kKindListing;
  std::string ext = ToUpperAscii(path.substr(dot));
  if (ext == ".TXT" || ext == ".ASC") return kKindText;
  if (ext == ".RAW") return kKindRaw;
  if (ext == ".CSD" || ext == ".CSDF") return kKindCsdf;
  for (const char* p : {".AC", ".SW", ".TR", ".MA", ".MS", ".MT"}) {
    if (ext.size() >= 3 && ext.compare(0, 3, p) == 0) return kKindHspice;
  }
  if (ext == ".SAV") return kKindProbe;
  if (ext == ".WAV") return kKindWave;
  if (ext == ".LOG") return kKindLtspiceLog;
  if (ext == ".S1P" || ext == ".S2P" || ext == ".S3P" || ext == ".S4P") return kKindTouchstone;
  return kKindListing;
}

int LoadDataFile(int kind, int takeTexts) {
  if (gDataFileName.empty()) return 0;
  if (kind < 0) kind = DataFileKind(gDataFileName);
  gDataFileKind = kind;
  gAudioFileName.clear();
  ShowStatusMessage("Reading file...");
  int result = 0;
  switch (kind) {
    case kKindRaw: result = ReadSpice3Raw(gDataFileName, takeTexts != 0); break;
    case kKindProbe: result = ReadProbeDataFile(gDataFileName); break;
    case kKindLtspiceLog: result = ReadLtspiceRaw(gWaveformDataName, takeTexts != 0); break;
    default: break;  // listings, tables, Touchstone and audio come with their readers
  }
  ReleaseStatusMessage();
  return gTotalVectorCount > 0 ? result : 0;
}

}  // namespace qv::viewer
