#include "schematic/simulation/model_selection.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/byte_codec.h"

namespace {

std::string gModelSelectionPath;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A text copied into a 128-byte field, cut to 127 characters and NUL-padded.
void FixedField(const char* text, char (&field)[128]) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

const std::string& ModelSelectionPath() { return gModelSelectionPath; }

void DeleteModelSelectionFile(const char* folder) {
  gModelSelectionPath = std::string(folder ? folder : "") + kModelSelectionFileName;
  std::remove(gModelSelectionPath.c_str());
}

int WriteModelSelection(std::int32_t libraryPosition, std::int32_t modelPosition, const char* modelName,
                        const char* libraryBaseName) {
  FilePtr f(std::fopen(gModelSelectionPath.c_str(), "wb"));
  if (!f) return 0;
  char name[128], library[128];
  FixedField(modelName, name);
  FixedField(libraryBaseName, library);
  int result = 0;
  if (!qv::WriteLE32(f.get(), libraryPosition)) result = 1;
  if (!qv::WriteLE32(f.get(), modelPosition)) result = 2;
  if (!qv::WriteFileBytes(f.get(), name, sizeof name)) result = 3;
  if (!qv::WriteFileBytes(f.get(), library, sizeof library)) result = 4;
  if (std::fflush(f.get()) != 0) result = 4;
  return result;
}

int ReadModelSelectionFile(ModelSelectionRecord* record) {
  *record = ModelSelectionRecord();
  if (gModelSelectionPath.empty()) return 0;
  int ok = 0;
  {
    FilePtr f(std::fopen(gModelSelectionPath.c_str(), "rb"));
    if (!f) return 0;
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
