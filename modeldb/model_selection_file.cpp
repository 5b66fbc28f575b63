/*
 * Passes one chosen model between two programs through a small file of fixed layout.
 * DeleteModelSelectionFile has to run first in each process, since it sets the path the other
 * functions share; until then a write returns -1 and a read returns 0. The writer builds the whole
 * image in memory before it replaces the file, and the reader takes the fields back in the same
 * order.
 */
#include "modeldb/model_selection_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "common/regular_file.h"
#include "common/write_failure.h"

namespace {

std::string gModelSelectionPath;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

const std::string& ModelSelectionPath() { return gModelSelectionPath; }

void DeleteModelSelectionFile(const char* folder) {
  // The path stays set after the removal. Calling this once the other program has written loses
  // the hand-off, so a reader calls it beforehand.
  gModelSelectionPath = std::string(folder ? folder : "") + kModelSelectionFileName;
  std::remove(gModelSelectionPath.c_str());
}

std::string ModelSelectionImage(std::int32_t libraryPosition, std::int32_t modelPosition, const char* modelName,
                                const char* libraryBaseName) {
  qv::ByteWriter out(kModelSelectionRecordSize);
  out.I32At(0, libraryPosition);
  out.I32At(4, modelPosition);
  out.FixedTextAt(8, modelName ? modelName : "", 128);
  out.FixedTextAt(136, libraryBaseName ? libraryBaseName : "", 128);
  const std::vector<std::uint8_t>& bytes = out.bytes();
  return std::string(bytes.begin(), bytes.end());
}

int WriteModelSelection(std::int32_t libraryPosition, std::int32_t modelPosition, const char* modelName,
                        const char* libraryBaseName, std::string* reason) {
  if (gModelSelectionPath.empty()) return -1;
  // The hand-off goes into the schematic's folder; a folder that is not there
  // is a failure, not something to make.
  struct stat st {};
  const std::string folder = qv::FolderOf(gModelSelectionPath);
  const bool found = ::stat(folder.c_str(), &st) == 0;
  if (!found || !S_ISDIR(st.st_mode)) {
    // errno means something only when stat failed; a path that exists but is no folder gets
    // ENOTDIR instead.
    if (reason) *reason = qv::WriteFailureReason(found ? ENOTDIR : errno);
    return -1;
  }
  const std::string image = ModelSelectionImage(libraryPosition, modelPosition, modelName, libraryBaseName);
  return qv::WriteFileAtomically(gModelSelectionPath, image, qv::WriteSafety::Durable, reason) ? 0 : -1;
}

int ReadModelSelectionFile(ModelSelectionRecord* record) {
  *record = ModelSelectionRecord();
  if (gModelSelectionPath.empty()) return 0;
  int ok = 0;
  {
    FilePtr f(qv::OpenRegularStream(gModelSelectionPath, "rb"));
    if (!f) return 0;
    // Reading stops at the first field that fails, so a record returned with 0 may already hold
    // the earlier fields.
    ok = qv::ReadLE32(f.get(), &record->libraryPosition) && qv::ReadLE32(f.get(), &record->modelPosition) &&
         qv::ReadFileBytes(f.get(), record->modelName, sizeof record->modelName) &&
         qv::ReadFileBytes(f.get(), record->libraryBaseName, sizeof record->libraryBaseName);
  }
  // Bytes after a name's NUL are not interpreted, and a name without one ends
  // at its field.
  record->modelName[sizeof record->modelName - 1] = '\0';
  record->libraryBaseName[sizeof record->libraryBaseName - 1] = '\0';
  std::remove(gModelSelectionPath.c_str());
  return ok ? 1 : 0;
}
