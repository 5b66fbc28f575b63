/*
 * Picks the kind of a data file from its extension, ignoring case, and falls back to a listing.
 */
#include "viewer/data/data_file_kind.h"

#include "common/ascii_text.h"
#include "viewer/data/touchstone_file.h"

namespace qv::viewer {

DataFileKind DataFileKindOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "run.1/out" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kKindListing;
  std::string ext = qv::Upper(path.substr(dot));
  if (ext == ".TXT" || ext == ".ASC" || ext == ".CSV") return kKindText;
  if (ext == ".RAW") return kKindRaw;
  if (ext == ".CSD" || ext == ".CSDF") return kKindCsdf;
  // Only the first three characters are compared, so ".tr0" and ".ac12" both match.
  for (const char* p : {".AC", ".SW", ".TR", ".MA", ".MS", ".MT"}) {
    if (ext.size() >= 3 && ext.compare(0, 3, p) == 0) return kKindHspice;
  }
  if (ext == ".SAV") return kKindProbe;
  if (ext == ".WAV") return kKindWave;
  if (ext == ".LOG") return kKindLtspiceLog;
  if (TouchstonePorts(path) > 0) return kKindTouchstone;
  return kKindListing;
}

}  // namespace qv::viewer
