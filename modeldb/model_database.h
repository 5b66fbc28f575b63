// The model library database: its files and the module that reads them.
//
// A read-only collection of SPICE models in the database folder:
//   QUINTABE.MXM   the main index: libraries in tree order with their level,
//                  and the version text of the collection;
//   <lib>.MDX      one index per library: a 308-byte entry per model;
//   <lib>.MDB      one database per library: the model records;
//   QUINTABE.MXA   every model of every library, and the file name of the
//                  symbol library that holds the models' symbols.
// All integers are little-endian; texts sit NUL-terminated in fixed fields;
// names, descriptions and model text are stored scrambled (model_scramble.h).
//
// The module is one unit of global state, gModelDatabase: at most one
// library is open; its index and the record read last are held in tables.
// The schematic editor, the model database browser and the engine adapter
// all read the database through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::int32_t kModelDatabaseFormatVersion = 140;
constexpr const char* kMainIndexFileName = "QUINTABE.MXM";
constexpr const char* kAllModelsIndexFileName = "QUINTABE.MXA";
constexpr const char* kModelRecordMarker = "#MODELSTARTS#";

// File layout sizes.
constexpr int kFileHeaderSize = 64;
constexpr int kMainIndexEntrySize = 200;
constexpr int kMainIndexEntriesOffset = 72;
constexpr int kVersionTextSize = 16;
constexpr int kLibraryIndexEntriesOffset = 404;  // + 4 per per-model-id count
constexpr int kModelIndexEntrySize = 308;
constexpr int kDatabaseHeaderSize = 80;
constexpr int kModelRecordMarkerSize = 16;
constexpr int kModelRecordHeaderSize = 248;
constexpr int kModelParameterSize = 26;
constexpr int kSubcktPinNameSize = 24;
constexpr int kSubcktExtraEntrySize = 24;
constexpr int kAllModelsHeaderSize = 136;
constexpr int kModelNameEntrySize = 76;

// Room of the module's tables; a file that asks for more is refused.
constexpr int kMaxLibraries = 256;
constexpr int kMaxModelsPerLibrary = 2500;
constexpr int kModelIdCount = 14;
constexpr int kMaxTextListLines = 128;
constexpr int kMaxCountedStringLength = 255;
constexpr int kMaxModelParameters = 512;
constexpr int kMaxSubcktPinNames = 64;
constexpr int kMaxSubcktExtraEntries = 512;
constexpr int kMaxSubcktLines = 3000;

// Field widths.
constexpr int kMainDescriptionWidth = 128;
constexpr int kLibraryNameWidth = 64;
constexpr int kModelTypeWidth = 16;
constexpr int kModelNameWidth = 64;
constexpr int kPartNumberWidth = 32;
constexpr int kSymbolNameWidth = 32;
constexpr int kClassWidth = 32;
constexpr int kDescriptionWidth = 64;
constexpr int kParameterNameWidth = 16;
constexpr int kPinNameWidth = 20;

// Tree levels of the main index.
constexpr std::int32_t kLevelCategory = 0;
constexpr std::int32_t kLevelLibrary = 1;
constexpr std::int32_t kLevelSubLibrary = 2;

// The element letter of each model id: X D Q J M R - S O - U K C T.
constexpr const char* kElementLetters = "XDQJMR SO UKCT";

struct MainIndexEntry {
  std::string description;  // shown in the tree and category lists
  std::string libraryName;  // file base name; empty for a heading
  std::int32_t level = 0;
  std::int32_t extra = 0;
};

struct ModelIndexEntry {
  std::int32_t listed = 0;
  std::int32_t modelId = 0;
  std::string modelType;  // shown after the element letter
  std::string modelName;
  std::string partNumber;  // the model name when stored empty, "NOLIST" when not listed
  std::string symbolName;  // "*" keeps the model out of the library's model list
  std::string className;
  std::string subclassName;
  std::string description;
  std::int32_t pinNameFlag = 0;
  std::int32_t protectedFlag = 0;
  std::int64_t recordPosition = 0;
};

struct ModelParameter {
  std::string name;
  float value = 0;
};

struct ModelRecord {
  std::int32_t reserved = 1;
  std::int32_t protectedFlag = 0;
  std::int32_t kind = -1;  // 0 subcircuit lines, 1 or more .MODEL, below 0 invalid
  std::string modelName;
  std::string partNumber;
  std::string symbolName;
  std::vector<std::string> comments;
  std::vector<std::string> syntax;
  std::vector<std::string> examples;
  std::string modelKeyword;  // the type after the name in ".MODEL"
  std::vector<ModelParameter> parameters;
  std::vector<std::string> pinNames;  // subcircuit pins, in node order
  std::vector<std::string> lines;     // subcircuit text, ".SUBCKT" line first
};

struct ModelNameEntry {
  std::string modelName;
  std::int32_t libraryPosition = 0;
  std::int32_t modelPosition = 0;
  std::int32_t linkForm = 1;  // 1 library and model; 2 also the model position
};

struct AllModelsIndex {
  std::vector<ModelNameEntry> entries;
  std::string symbolLibraryName;
};

struct ModelDatabaseState {
  std::string folder;  // the folder of the set read, with a trailing slash
  std::string databaseFolder;  // the database's folder it was resolved from
  std::int32_t mainIndexVersion = 0;
  std::string versionText;
  std::vector<MainIndexEntry> libraries;
  int currentLibrary = -1;
  std::string mdbPath;
  std::string mdxPath;
  std::int32_t indexVersion = 0;
  std::vector<ModelIndexEntry> models;
  std::int32_t modelIdCounts[kModelIdCount] = {};
  ModelRecord record;
  AllModelsIndex allModels;
  bool bannerMode = false;  // protected models are not read past their texts
};

extern ModelDatabaseState gModelDatabase;

// Empties the whole state; the banner mode stays as it is.
void ClearModelDatabaseState();
void SetProtectedBannerMode(int flag);
// 1 when libraries are loaded already, else ReadMainIndex.
int EnsureMainIndex(const std::string& folder);
// The folder (ending in '/') that holds the set of the database in folder
// (model_database_set.h), resolved once for the state: every file of the
// set comes from the same build, however often the set is replaced while
// it is read. ClearModelDatabaseState lets it be resolved anew.
std::string DatabaseSetFolder(const std::string& folder);
// Reads QUINTABE.MXM in folder (ending in '/'): 1 read, 0 missing or damaged,
// -1 another format version (after its message).
int ReadMainIndex(const std::string& folder);
// Copies the collection's version text; its length.
int GetLibraryVersionText(std::string* text);
// Main index position of the library a file name or path names (its base
// name, ".MDB" or ".MDX" cut off, compared ignoring case); -1 when none.
int FindLibraryByFileName(const std::string& name);
// 1 open (already or now); 2 a heading without a file (nothing changes);
// 0 or -1 as ReadLibraryIndex gives (no library open then).
int OpenDatabaseLibrary(int position);
// Reads the current .MDX against its .MDB: 1 read, 0 failure, -1 another
// format version.
int ReadLibraryIndex();
// 1 the .MDB carries the index's version and stamps, -1 it does not, 0 it
// cannot be read.
int CheckLibraryDatabaseHeader(std::int32_t stampA, std::int32_t stampB);
// 1 and the position when the open library holds the model; letter 0 (or one
// not in the table) finds by name alone.
int FindIndexedModel(char letter, const std::string& name, int* position);
// 1 when some library holds it; that library stays open.
int FindIndexedModelInAllLibraries(char letter, const std::string& name, int* library, int* position);
// Reads the record at an index position of the open library into
// gModelDatabase.record: 0 read, -1 no database file (or it ended during an
// error), 710 position not reachable, else a record reader code.
int ReadModelAt(int position);
// Reads one record from an open stream positioned at it.
int ReadModelRecord(std::FILE* file);
// Reads QUINTABE.MXA in folder once: the entry count, 0 failure or empty,
// -1 another format version.
int ReadAllModelsIndex(const std::string& folder);
char ModelElementLetter(int modelId);
int ElementLetterToModelId(char letter);
// Replaces a leading '*' or '$' by a blank: 1 when it did.
int BlankCommentMarker(std::string* text);
// Frees the text lists, the record's lines and the all-models table.
void CloseModelDatabase();

// The reader's own error box, captioned "Error Quorvane Model Database".
void ShowModelDatabaseError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
