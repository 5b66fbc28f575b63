// Writing a model library database.
//
// The suite ships its database as files built from model text (see
// model_source.h); this is the writing half of the formats in
// model_database.h. The files are a pure function of the input: no time or
// random stamp enters them, so a rebuild from the same text gives the same
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "modeldb/model_database.h"

struct BuildModel {
  ModelIndexEntry entry;  // texts as stored (part number may be empty); position is filled in
  ModelRecord record;     // kind 0 subcircuit lines, 1 or more .MODEL parameters
  std::int32_t linkForm = 1;
};

struct BuildLibrary {
  MainIndexEntry entry;  // a heading has no library name and no models
  std::vector<BuildModel> models;
};

struct BuildDatabase {
  std::string versionText;
  std::string symbolLibraryName = "QUINTABE.SYM";
  std::vector<BuildLibrary> libraries;  // in tree order
};

// The stamps an index and its database share: drawn from the library's name
// and contents so that they differ between libraries and builds of other
// text, yet stay the same for the same input.
void LibraryStamps(const BuildLibrary& library, std::int32_t* stampA, std::int32_t* stampB);

// File images. The database image also returns each model's record position.
std::vector<std::uint8_t> MainIndexImage(const BuildDatabase& database);
std::vector<std::uint8_t> LibraryDatabaseImage(const BuildLibrary& library, std::vector<std::int32_t>* positions);
std::vector<std::uint8_t> LibraryIndexImage(const BuildLibrary& library, const std::vector<std::int32_t>& positions);
std::vector<std::uint8_t> AllModelsImage(const BuildDatabase& database);
std::vector<std::uint8_t> ModelRecordImage(const ModelRecord& record);

// Checks what the formats cannot hold (field widths, counts, a library
// without models, a name twice in a library). Empty when the database can
// be written, else the first problem.
std::string CheckBuildDatabase(const BuildDatabase& database);
// Writes QUINTABE.MXM, QUINTABE.MXA and every library's .MDX and .MDB into
// folder (ending in '/'), with the files alongside (named by their file
// names), as one set (model_database_set.h): a failed or killed write
// leaves the old set the one readers take. False with the reason in error
// (the file and the system's reason for a failed write).
bool WriteModelDatabase(const BuildDatabase& database, const std::string& folder, std::string* error,
                        const std::vector<qv::FileContents>& alongside = {});
