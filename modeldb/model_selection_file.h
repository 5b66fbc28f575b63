// The model hand-off file MDBSELMODEL.INF.
//
// The model database browser, started on the schematic's folder, writes the
// identity of every model it shows into this file; the schematic editor's
// next database model selection reads it once, deletes it and preselects
// that model. Both programs go through these functions.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* kModelSelectionFileName = "MDBSELMODEL.INF";
constexpr int kModelSelectionRecordSize = 264;

// The 264-byte file image: int32 library position at 0, int32 model position
// at 4, model name char[128] at 8, library file base name char[128] at 136.
struct ModelSelectionRecord {
  std::int32_t libraryPosition = 0;
  std::int32_t modelPosition = 0;
  char modelName[128] = {};
  char libraryBaseName[128] = {};
};

// The hand-off path set by the last DeleteModelSelectionFile.
const std::string& ModelSelectionPath();
// Sets the hand-off path to folder (ending with '/') + MDBSELMODEL.INF and
// deletes that file; a missing file is no error.
void DeleteModelSelectionFile(const char* folder);
// Writes the hand-off file, replacing an older one whole (the editor may read
// it at any moment, so it never sees half a record): 0 written, -1 when the
// file cannot be written (the old one then stays as it was). The browser
// tells its user about a failure; it never passes one off as success.
// reason (when given) says why a write failed.
int WriteModelSelection(std::int32_t libraryPosition, std::int32_t modelPosition, const char* modelName,
                        const char* libraryBaseName, std::string* reason = nullptr);
// The 264-byte image WriteModelSelection writes.
std::string ModelSelectionImage(std::int32_t libraryPosition, std::int32_t modelPosition, const char* modelName,
                                const char* libraryBaseName);
// Reads the four fields of the hand-off file and deletes the file in every
// case. 1 when all four were read, 0 when there is no file or it is short.
int ReadModelSelectionFile(ModelSelectionRecord* record);
