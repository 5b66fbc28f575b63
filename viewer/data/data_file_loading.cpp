#include "viewer/data/data_file_loading.h"

#include "viewer/data/complex_text_import.h"
#include "viewer/data/csdf_file.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_table_file.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/touchstone_file.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/wave_file.h"

namespace qv::viewer {
namespace {

ListingStatusDialog gListingStatusDialog = nullptr;

int LoadComplexText(bool takeTexts) {
  ComplexTextHeader header;
  int result = ImportComplexTextFile(Data().gDataFileName, takeTexts, &header);
  if (takeTexts && result > 0) {
    Data().gDataFileTexts.title = header.title;
    Data().gDataFileTexts.xLabel = header.hasXCaption ? header.xCaption : std::string();
    Data().gDataFileTexts.yLabel = header.hasYCaption ? header.yCaption : std::string();
    Data().gDataFileTexts.fourthText = header.subtitle;
  }
  return result;
}

}  // namespace

void SetListingStatusDialog(ListingStatusDialog show) { gListingStatusDialog = show; }

int DataFileKind(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kKindListing;
  std::string ext = qv::Upper(path.substr(dot));
  if (ext == ".TXT" || ext == ".ASC" || ext == ".CSV") return kKindText;
  if (ext == ".RAW") return kKindRaw;
  if (ext == ".CSD" || ext == ".CSDF") return kKindCsdf;
  for (const char* p : {".AC", ".SW", ".TR", ".MA", ".MS", ".MT"}) {
    if (ext.size() >= 3 && ext.compare(0, 3, p) == 0) return kKindHspice;
  }
  if (ext == ".SAV") return kKindProbe;
  if (ext == ".WAV") return kKindWave;
  if (ext == ".LOG") return kKindLtspiceLog;
  if (TouchstonePorts(path) > 0) return kKindTouchstone;
  return kKindListing;
}

int LoadDataFile(int kind, int takeTexts) {
  if (Data().gDataFileName.empty()) return 0;
  if (kind < 0) kind = DataFileKind(Data().gDataFileName);
  Data().gDataFileKind = kind;
  Data().gAudioFileName.clear();
  const bool texts = takeTexts != 0;
  const long before = Data().gTotalVectorCount;
  ShowStatusMessage("Reading file...");
  int result = 0;
  switch (kind) {
    case kKindText: result = LoadTextDataFile(texts); break;
    case kKindRaw: result = ReadSpice3Raw(Data().gDataFileName, true); break;
    case kKindCsdf:
    case kKindHspice: result = ReadCsdfFile(Data().gDataFileName, true); break;
    case kKindProbe:
      result = ReadProbeDataFile(Data().gDataFileName);
      Data().gListingInfo.dataResult = result;
      break;
    case kKindComplexText: result = LoadComplexText(texts); break;
    case kKindWave:
      result = ReadWaveFile(Data().gDataFileName);
      if (result > 0) Data().gAudioFileName = Data().gDataFileName;
      break;
    case kKindXspiceListing: result = ReadXspiceListing(Data().gDataFileName); break;
    case kKindLtspiceLog: result = ReadLtspiceRaw(Data().gWaveformDataName, true); break;
    case kKindTouchstone: result = ReadTouchstoneFile(Data().gDataFileName, texts); break;
    default: result = ReadSpiceListing(Data().gDataFileName); break;
  }
  const bool listing = kind == kKindListing || kind == kKindXspiceListing || kind > kKindTouchstone;
  if (listing && Data().gListingInfo.errorCount > 0 && gListingStatusDialog) gListingStatusDialog();
  ReleaseStatusMessage();
  return Data().gTotalVectorCount > before ? result : 0;
}

}  // namespace qv::viewer
