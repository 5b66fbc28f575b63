/*
 * Reads the binary model database: a main index of libraries, an .MDX index and an .MDB data file
 * per library, and an index of all models. What is loaded stays in gModelDatabase, which holds one
 * open library and one model record at a time. The usual path is EnsureMainIndex,
 * OpenDatabaseLibrary, FindIndexedModel and ReadModelAt, each relying on what the step before it
 * stored. Index files are read whole and parsed from memory, while a record is read straight from
 * the data file at the offset in its index entry.
 */
#include "modeldb/model_database.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "common/ascii_text.h"
#include "common/byte_codec.h"
#include "common/find_file.h"
#include "common/message_box.h"
#include "common/regular_file.h"
#include "modeldb/model_database_set.h"
#include "modeldb/model_scramble.h"

ModelDatabaseState gModelDatabase;

namespace {

// Lets the readers return early from a failed read without closing the stream themselves.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Database files are named in upper case; a copy unpacked here may carry
// them in lower case, so the name is matched ignoring case when the exact
// one is not there.
FilePtr OpenDatabaseFile(const std::string& path) {
  std::FILE* f = qv::OpenRegularStream(path, "rb");
  if (!f) {
    const std::string found = qv::FindPathNoCase(path);
    if (!found.empty()) f = qv::OpenRegularStream(found, "rb");
  }
  return FilePtr(f);
}

bool ReadDatabaseFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  FilePtr f = OpenDatabaseFile(path);
  if (!f) return false;
  bytes->clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
  // The loop above ends on a read error as well as at the end of the file; only ferror tells a
  // short image from a complete one. An empty file gives true and no bytes, and the parsers then
  // fail at the header.
  return !std::ferror(f.get());
}

// A scrambled fixed field with its stored length: the length must leave room
// for the field's NUL.
bool TakeScrambled(const std::uint8_t* field, int width, std::int32_t length, std::string* out) {
  // With a width of 64 a length of 63 is accepted and 64 is refused. The test also keeps the copy
  // below inside the field.
  if (length < 0 || length >= width) return false;
  std::string text(reinterpret_cast<const char*>(field), static_cast<std::size_t>(length));
  *out = UnscrambleText(text);
  // A text is what comes before its NUL, also after unscrambling.
  const std::size_t nul = out->find('\0');
  if (nul != std::string::npos) out->resize(nul);
  return true;
}

// The field may be filled to its full width without a NUL, so the scan is bounded by width and not
// left to strlen.
std::string PlainField(const std::uint8_t* field, int width) {
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(width) && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

bool ReadI32(std::FILE* f, std::int32_t* v) { return qv::ReadLE32(f, v); }

// A counted string of the record: int32 length, then length + 1 bytes.
// 1 read, 0 a read error.
int ReadScrambledString(std::FILE* f, std::string* out) {
  std::int32_t length = 0;
  if (!ReadI32(f, &length)) return 0;
  if (length < 0 || length > kMaxCountedStringLength) return 0;
  out->clear();
  // An empty string has no bytes after its length, not even the extra one, so reading on here
  // would put the stream one byte off. A length of 5 takes 6 bytes, of which the first 5 are
  // unscrambled.
  if (length == 0) return 1;
  char buffer[kMaxCountedStringLength + 1];
  if (!qv::ReadFileBytes(f, buffer, static_cast<std::size_t>(length) + 1)) return 0;
  *out = UnscrambleText(std::string_view(buffer, static_cast<std::size_t>(length)));
  const std::size_t nul = out->find('\0');
  if (nul != std::string::npos) out->resize(nul);
  return 1;
}

// Reads a count and then that many counted strings. A failure part way leaves the strings read so
// far in lines.
int ReadTextList(std::FILE* f, std::vector<std::string>* lines) {
  lines->clear();
  std::int32_t count = 0;
  if (!ReadI32(f, &count) || count < 0 || count > kMaxTextListLines) return 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string line;
    if (!ReadScrambledString(f, &line)) return 0;
    lines->push_back(std::move(line));
  }
  return 1;
}

void ResetRecord(ModelRecord* record) { *record = ModelRecord(); }

// The entries, the counts per model id and the loaded record all belong to one library, so they
// are emptied together.
void ResetLibraryIndex() {
  gModelDatabase.models.clear();
  std::fill(std::begin(gModelDatabase.modelIdCounts), std::end(gModelDatabase.modelIdCounts), 0);
  ResetRecord(&gModelDatabase.record);
}

// The part of a path after its last folder separator (either slash).
std::string BaseName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The codes of a read of the main index and of a library index: one per
// field that can fail, in the order the files hold them; no error is 0.
enum class IndexReadCode : int {
  kNoError = 0,
  // The main index.
  kLibraryList = 2,  // the library count or an entry
  kMainHeader = 501,
  kMainVersion = 502,
  // Either index: a format version other than the module's.
  kFormatVersion = 901,
  // A library index.
  kIndexHeader = 601,
  // Has the same value as kIndexHeader, so the two cannot be separate cases of one switch. The
  // callers only tell kNoError and kFormatVersion from the rest.
  kModelCount = 601,  // outside 1 to kMaxModelsPerLibrary
  kIndexVersion = 602,
  kStampA = 604,
  kStampB = 605,
  kDatabaseMismatch = 610,
  kIndexText64 = 527,
  kIndexText256 = 528,
  kModelCountMissing = 529,
  kModelIdKinds = 530,
  kModelIdCount = 531,
  kEntryField = 540,
  // The scramble length of an entry's model name, part number, symbol name
  // and description.
  kModelNameLength = 541,
  kPartNumberLength = 542,
  kSymbolNameLength = 543,
  kDescriptionLength = 544,
};

// An entry that ends inside its scramble lengths names the first missing one.
constexpr IndexReadCode kScrambleLengthCodes[] = {IndexReadCode::kModelNameLength, IndexReadCode::kPartNumberLength,
                                                  IndexReadCode::kSymbolNameLength,
                                                  IndexReadCode::kDescriptionLength};

// The main index, read from an image.
IndexReadCode ParseMainIndex(const std::vector<std::uint8_t>& bytes) {
  qv::ByteReader in(bytes);
  in.Skip(kFileHeaderSize);
  if (!in.ok()) return IndexReadCode::kMainHeader;
  const std::int32_t version = in.I32();
  if (!in.ok()) return IndexReadCode::kMainVersion;
  gModelDatabase.mainIndexVersion = version;
  if (version != kModelDatabaseFormatVersion) {
    ShowModelDatabaseError("Main index file not supported format version=%d\n\nContact Morvek Development support",
                           version);
    return IndexReadCode::kFormatVersion;
  }
  const std::int32_t count = in.I32();
  // A count of 0 is accepted here, unlike in a library index, where at least one model is
  // required.
  if (!in.ok() || count < 0 || count > kMaxLibraries) return IndexReadCode::kLibraryList;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t entry[kMainIndexEntrySize];
    if (!in.Bytes(entry, sizeof entry)) return IndexReadCode::kLibraryList;
    qv::ByteReader e(entry, sizeof entry);
    MainIndexEntry m;
    // Entry layout: description from byte 0, library name from 128, then two 32-bit numbers at 192
    // and 196.
    m.description = PlainField(entry, kMainDescriptionWidth);
    m.libraryName = PlainField(entry + 128, kLibraryNameWidth);
    m.level = e.I32At(192);
    m.extra = e.I32At(196);
    gModelDatabase.libraries.push_back(std::move(m));
  }
  // The version text is optional: an index that ends right after its entries is still read
  // successfully and leaves the text empty.
  if (in.remaining() >= kVersionTextSize) {
    char text[kVersionTextSize];
    in.Bytes(text, sizeof text);
    text[kVersionTextSize - 1] = '\0';
    gModelDatabase.versionText = text;
  }
  return IndexReadCode::kNoError;
}

// The library index, read from an image.
IndexReadCode ParseLibraryIndex(const std::vector<std::uint8_t>& bytes) {
  qv::ByteReader in(bytes);
  in.Skip(kFileHeaderSize);
  if (!in.ok()) return IndexReadCode::kIndexHeader;
  const std::int32_t version = in.I32();
  if (!in.ok()) return IndexReadCode::kIndexVersion;
  // Stored before the header check below, because CheckLibraryDatabaseHeader compares the data
  // file's version with this field.
  gModelDatabase.indexVersion = version;
  if (version != kModelDatabaseFormatVersion) {
    ShowModelDatabaseError("Index file: %s\nNot supported file format version=%d\n\nContact Morvek Development support",
                           gModelDatabase.mdxPath.c_str(), version);
    return IndexReadCode::kFormatVersion;
  }
  const std::int32_t stampA = in.I32();
  if (!in.ok()) return IndexReadCode::kStampA;
  const std::int32_t stampB = in.I32();
  if (!in.ok()) return IndexReadCode::kStampB;
  // Only a mismatch (-1) stops the read. A data file that cannot be opened or is too short gives
  // 0, and the index is still loaded; reading a model from it fails later.
  if (CheckLibraryDatabaseHeader(stampA, stampB) == -1) {
    ShowModelDatabaseError("Index and database files don't match for library:\n%s\n\nContact Morvek Development support",
                           gModelDatabase.mdbPath.c_str());
    return IndexReadCode::kDatabaseMismatch;
  }
  // Two texts that are passed over, skipped one by one so that each has its own failure code.
  in.Skip(64);
  if (!in.ok()) return IndexReadCode::kIndexText64;
  in.Skip(256);
  if (!in.ok()) return IndexReadCode::kIndexText256;
  const std::int32_t count = in.I32();
  if (!in.ok()) return IndexReadCode::kModelCountMissing;
  const std::int32_t k = in.I32();
  if (!in.ok() || k < 0 || k > kModelIdCount) return IndexReadCode::kModelIdKinds;
  for (std::int32_t i = 0; i < k; ++i) {
    gModelDatabase.modelIdCounts[i] = in.I32();
    if (!in.ok()) return IndexReadCode::kModelIdCount;
  }
  // The model count comes before the per-id counts in the file but is checked only after them,
  // just before it sizes the reservation and the loop.
  if (count < 1 || count > kMaxModelsPerLibrary) return IndexReadCode::kModelCount;
  gModelDatabase.models.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t raw[kModelIndexEntrySize];
    const std::size_t left = in.remaining();
    if (left < 292) return IndexReadCode::kEntryField;
    // The four lengths start at byte 292, four bytes apart, so the division gives the first one
    // that is not whole. With 299 bytes left, (299 - 292) / 4 = 1 names the part number length:
    // the model name length is complete and the next one is cut.
    if (left < kModelIndexEntrySize) return kScrambleLengthCodes[(left - 292) / 4];
    in.Bytes(raw, sizeof raw);
    qv::ByteReader e(raw, sizeof raw);
    ModelIndexEntry m;
    m.listed = e.I32At(0);
    m.modelId = e.I32At(4);
    m.protectedFlag = e.I32At(8);
    m.pinNameFlag = e.I32At(12);
    m.modelType = PlainField(raw + 16, kModelTypeWidth);
    m.className = PlainField(raw + 160, kClassWidth);
    m.subclassName = PlainField(raw + 192, kClassWidth);
    // Read as a signed number and turned into an unsigned one, so an offset of 2 GB or more does
    // not become negative.
    m.recordPosition = static_cast<std::uint32_t>(e.I32At(288));
    using Code = IndexReadCode;
    if (!TakeScrambled(raw + 32, kModelNameWidth, e.I32At(292), &m.modelName)) return Code::kModelNameLength;
    if (!TakeScrambled(raw + 96, kPartNumberWidth, e.I32At(296), &m.partNumber)) return Code::kPartNumberLength;
    if (!TakeScrambled(raw + 128, kSymbolNameWidth, e.I32At(300), &m.symbolName)) return Code::kSymbolNameLength;
    if (!TakeScrambled(raw + 224, kDescriptionWidth, e.I32At(304), &m.description)) return Code::kDescriptionLength;
    // The order matters: an empty part number first takes the model name, then an unlisted model
    // gets "NOLIST" whatever its part number was.
    if (m.partNumber.empty()) m.partNumber = m.modelName;
    if (m.listed == 0) m.partNumber = "NOLIST";
    gModelDatabase.models.push_back(std::move(m));
  }
  return IndexReadCode::kNoError;
}

}  // namespace

void ShowModelDatabaseError(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  const std::string text = qv::FormatMessageV(qv::kMessageBufferSize, fmt, args);
  va_end(args);
  // Changes its own copy of the captions, so other boxes keep theirs. Code 0 reports the error
  // without asking the program to quit.
  qv::CaptionSet captions = qv::ModelDatabaseCaptions();
  captions.error = "Error Quorvane Model Database";
  qv::MessageBoxes(captions).Error(0, text);
}

// Forgets the indexes, the folder and the record, so the next lookup starts from the files. The
// banner mode is carried over because it is a caller's setting and not something read from the
// database.
void ClearModelDatabaseState() {
  const bool banner = gModelDatabase.bannerMode;
  gModelDatabase = ModelDatabaseState();
  gModelDatabase.bannerMode = banner;
}

// Takes effect at the next record read. A protected record loaded in banner mode has no body, and
// switching the mode off afterwards does not bring it back.
void SetProtectedBannerMode(int flag) { gModelDatabase.bannerMode = flag != 0; }

// The folder matters only while no libraries are loaded. To move to another folder, call
// ClearModelDatabaseState or ReadMainIndex first.
int EnsureMainIndex(const std::string& folder) {
  if (!gModelDatabase.libraries.empty()) return 1;
  return ReadMainIndex(folder);
}

std::string DatabaseSetFolder(const std::string& folder) {
  std::string base = folder.empty() ? "./" : folder;
  if (base.back() != '/') base += '/';
  // The slash is added before this comparison, so "lib" and "lib/" share one cached result. The
  // set folder is looked up again only when the base folder changes or the state was cleared.
  if (gModelDatabase.folder.empty() || gModelDatabase.databaseFolder != base) {
    gModelDatabase.folder = ModelDatabaseSetFolder(base);
    gModelDatabase.databaseFolder = base;
  }
  return gModelDatabase.folder;
}

int ReadMainIndex(const std::string& folder) {
  gModelDatabase.libraries.clear();
  // currentLibrary is an index into the list just emptied; a kept value would make
  // OpenDatabaseLibrary take a library of the new list for one already open.
  gModelDatabase.currentLibrary = -1;
  std::vector<std::uint8_t> bytes;
  if (!ReadDatabaseFile(DatabaseSetFolder(folder) + kMainIndexFileName, &bytes)) return 0;
  gModelDatabase.versionText.clear();
  const IndexReadCode code = ParseMainIndex(bytes);
  if (code == IndexReadCode::kNoError) return 1;
  // Entries are added while parsing, so a failure part way must drop them; EnsureMainIndex takes a
  // non-empty list for a complete one.
  gModelDatabase.libraries.clear();
  return code == IndexReadCode::kFormatVersion ? -1 : 0;
}

int GetLibraryVersionText(std::string* text) {
  *text = gModelDatabase.versionText;
  return static_cast<int>(text->size());
}

// Needs the main index loaded. "C:\LIBS\diode.mdb" becomes "DIODE.MDB" and then "DIODE", which is
// compared with each library name without its folder. A name that leaves nothing, such as ".mdb",
// gives -1.
int FindLibraryByFileName(const std::string& name) {
  std::string key = qv::Upper(BaseName(name));
  std::size_t cut = key.find(".MDB");
  if (cut == std::string::npos) cut = key.find(".MDX");
  if (cut != std::string::npos) key.resize(cut);
  if (key.empty()) return -1;
  for (std::size_t i = 0; i < gModelDatabase.libraries.size(); ++i) {
    if (strcasecmp(BaseName(gModelDatabase.libraries[i].libraryName).c_str(), key.c_str()) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

// Gives 1 when the library is open, 0 for a bad position or unreadable index, 2 for an entry
// without a name and -1 for an unsupported version. The library already open is not read again, so
// its entries and the loaded record stay.
int OpenDatabaseLibrary(int position) {
  if (position < 0 || position >= static_cast<int>(gModelDatabase.libraries.size())) return 0;
  if (position == gModelDatabase.currentLibrary) return 1;
  const MainIndexEntry& entry = gModelDatabase.libraries[static_cast<std::size_t>(position)];
  if (entry.libraryName.empty()) return 2;
  gModelDatabase.mdbPath = gModelDatabase.folder + entry.libraryName + ".MDB";
  gModelDatabase.mdxPath = gModelDatabase.folder + entry.libraryName + ".MDX";
  const int result = ReadLibraryIndex();
  // ReadLibraryIndex has already emptied the old entries, so after a failure no library counts as
  // open and the next request tries the files again.
  gModelDatabase.currentLibrary = result == 1 ? position : -1;
  return result;
}

int ReadLibraryIndex() {
  ResetLibraryIndex();
  std::vector<std::uint8_t> bytes;
  if (!ReadDatabaseFile(gModelDatabase.mdxPath, &bytes)) return 0;
  const IndexReadCode code = ParseLibraryIndex(bytes);
  if (code == IndexReadCode::kNoError) return 1;
  // Removes entries added before the failure, so a half-read index is not searched.
  ResetLibraryIndex();
  return code == IndexReadCode::kFormatVersion ? -1 : 0;
}

// Compares the version and two stamps in the data file's header with those of the index: 1 when
// they agree, -1 when they differ, 0 when the header cannot be read. indexVersion must already be
// set.
int CheckLibraryDatabaseHeader(std::int32_t stampA, std::int32_t stampB) {
  FilePtr f = OpenDatabaseFile(gModelDatabase.mdbPath);
  if (!f) return 0;
  std::uint8_t header[kDatabaseHeaderSize];
  if (!qv::ReadFileBytes(f.get(), header, sizeof header)) return 0;
  qv::ByteReader in(header, sizeof header);
  if (in.I32At(64) != gModelDatabase.indexVersion || in.I32At(72) != stampA || in.I32At(76) != stampB) return -1;
  return 1;
}

// The first entry with a matching name wins, ignoring case. A letter that maps to no model id acts
// like no letter, so models of every type match. On a miss position is left as it was.
int FindIndexedModel(char letter, const std::string& name, int* position) {
  const int id = letter ? ElementLetterToModelId(letter) : -1;
  // The per-id counts from the index rule out a type the library does not hold without walking the
  // entries.
  if (id >= 0 && gModelDatabase.modelIdCounts[id] <= 0) return 0;
  for (std::size_t i = 0; i < gModelDatabase.models.size(); ++i) {
    const ModelIndexEntry& m = gModelDatabase.models[i];
    if (strcasecmp(m.modelName.c_str(), name.c_str()) == 0 && (id < 0 || m.modelId == id)) {
      *position = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

// Goes through the libraries in main index order and leaves the one with the match open, ready for
// ReadModelAt. A library that does not open is passed over, so 0 can also mean that some could not
// be searched.
int FindIndexedModelInAllLibraries(char letter, const std::string& name, int* library, int* position) {
  for (std::size_t i = 0; i < gModelDatabase.libraries.size(); ++i) {
    if (gModelDatabase.libraries[i].libraryName.empty()) continue;
    if (OpenDatabaseLibrary(static_cast<int>(i)) != 1) continue;
    if (FindIndexedModel(letter, name, position)) {
      *library = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

// Gives 0 when the record is loaded, 710 for a bad position or failed seek, -1 when the data file
// does not open, and otherwise the result of ReadModelRecord.
int ReadModelAt(int position) {
  if (position < 0 || position >= static_cast<int>(gModelDatabase.models.size())) return 710;
  FilePtr f = OpenDatabaseFile(gModelDatabase.mdbPath);
  if (!f) return -1;
  if (std::fseek(f.get(), static_cast<long>(gModelDatabase.models[static_cast<std::size_t>(position)].recordPosition),
                 SEEK_SET) != 0)
    return 710;
  return ReadModelRecord(f.get());
}

int ReadModelRecord(std::FILE* f) {
  ModelRecord& r = gModelDatabase.record;
  ResetRecord(&r);
  // Running into the end of the file is reported as -1 whatever the step, and other failures keep
  // the step's code. The parameters and lines are emptied, so a partial body is not taken for a
  // whole one.
  const auto fail = [&](int code) {
    const bool ended = std::feof(f) != 0;
    r.parameters.clear();
    r.lines.clear();
    return ended ? -1 : code;
  };
  char marker[kModelRecordMarkerSize];
  if (!qv::ReadFileBytes(f, marker, sizeof marker)) return fail(301);
  // The comparison takes in the marker's NUL, so a longer text that merely begins with the marker
  // is refused.
  if (std::strncmp(marker, kModelRecordMarker, std::strlen(kModelRecordMarker) + 1) != 0) return fail(302);
  std::uint8_t header[kModelRecordHeaderSize];
  if (!qv::ReadFileBytes(f, header, sizeof header)) return fail(313);
  qv::ByteReader h(header, sizeof header);
  r.reserved = h.I32At(0);
  r.protectedFlag = h.I32At(4);
  r.kind = h.I32At(8);
  // Each name is stored with its length right behind it: the model name at 12 with its length at
  // 76, the part number at 80 and 112, the symbol name at 116 and 148.
  if (!TakeScrambled(header + 12, kModelNameWidth, h.I32At(76), &r.modelName) ||
      !TakeScrambled(header + 80, kPartNumberWidth, h.I32At(112), &r.partNumber) ||
      !TakeScrambled(header + 116, kSymbolNameWidth, h.I32At(148), &r.symbolName))
    return fail(313);
  if (!ReadTextList(f, &r.comments)) return fail(314);
  if (!ReadTextList(f, &r.syntax)) return fail(315);
  if (!ReadTextList(f, &r.examples)) return fail(316);
  // Success without a body: the names, kind and comments are set, but parameters, pins and lines
  // stay empty.
  if (r.protectedFlag != 0 && gModelDatabase.bannerMode) return 0;
  if (r.kind >= 1) {
    char keyword[kModelTypeWidth];
    if (!qv::ReadFileBytes(f, keyword, sizeof keyword)) return fail(322);
    r.modelKeyword = PlainField(reinterpret_cast<const std::uint8_t*>(keyword), kModelTypeWidth);
    std::int32_t count = 0;
    if (!ReadI32(f, &count) || count < 0 || count > kMaxModelParameters) return fail(323);
    for (std::int32_t i = 0; i < count; ++i) {
      std::uint8_t raw[kModelParameterSize];
      if (!qv::ReadFileBytes(f, raw, sizeof raw)) return fail(324);
      qv::ByteReader p(raw, sizeof raw);
      ModelParameter parameter;
      // The value is a float at byte 16; the name fills the front of the entry and has a 16-bit
      // length at byte 24.
      p.Seek(16);
      parameter.value = p.F32();
      if (!TakeScrambled(raw, kParameterNameWidth, p.I16At(24), &parameter.name)) return fail(324);
      r.parameters.push_back(std::move(parameter));
    }
  } else if (r.kind == 0) {
    // All three counts stand before the first entry, so they are read and checked together ahead
    // of the loops.
    std::int32_t pins = 0, extra = 0, lines = 0;
    if (!ReadI32(f, &pins) || !ReadI32(f, &extra) || pins < 0 || pins > kMaxSubcktPinNames || extra < 0 ||
        extra > kMaxSubcktExtraEntries)
      return fail(333);
    if (!ReadI32(f, &lines) || lines < 0 || lines > kMaxSubcktLines) return fail(335);
    for (std::int32_t i = 0; i < pins; ++i) {
      std::uint8_t raw[kSubcktPinNameSize];
      if (!qv::ReadFileBytes(f, raw, sizeof raw)) return fail(334);
      r.pinNames.push_back(PlainField(raw + 4, kPinNameWidth));
    }
    // These entries are not kept; reading them moves the stream on to the text lines.
    for (std::int32_t i = 0; i < extra; ++i) {
      std::uint8_t raw[kSubcktExtraEntrySize];
      if (!qv::ReadFileBytes(f, raw, sizeof raw)) return fail(335);
    }
    for (std::int32_t i = 0; i < lines; ++i) {
      std::string line;
      if (!ReadScrambledString(f, &line)) return fail(336);
      r.lines.push_back(std::move(line));
    }
  } else {
    return fail(350);
  }
  return 0;
}

// Gives the number of entries, 0 when the file cannot be read and -1 for another format version.
// Entries already loaded are returned without looking at the folder.
int ReadAllModelsIndex(const std::string& folder) {
  AllModelsIndex& all = gModelDatabase.allModels;
  if (!all.entries.empty()) return static_cast<int>(all.entries.size());
  std::vector<std::uint8_t> bytes;
  if (!ReadDatabaseFile(DatabaseSetFolder(folder) + kAllModelsIndexFileName, &bytes)) return 0;
  qv::ByteReader in(bytes);
  // The number only marks the failing step in the source; the result is 0 for each of them.
  const auto fail = [&](int) {
    all.entries.clear();
    return 0;
  };
  in.Skip(kFileHeaderSize);
  if (!in.ok()) return fail(1);
  const std::int32_t version = in.I32();
  if (!in.ok()) return fail(2);
  if (version != kModelDatabaseFormatVersion) {
    all.entries.clear();
    return -1;
  }
  char symbolLibrary[64];
  if (!in.Bytes(symbolLibrary, sizeof symbolLibrary)) return fail(4);
  symbolLibrary[63] = '\0';
  const std::int32_t count = in.I32();
  if (!in.ok() || count < 0) return fail(3);
  // The count is checked against what the file holds before any room is
  // taken for it.
  if (static_cast<std::size_t>(count) > in.remaining() / kModelNameEntrySize + 1) return fail(5);
  all.entries.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    char name[64];
    if (!in.Bytes(name, sizeof name)) return fail(5);
    name[63] = '\0';
    ModelNameEntry e;
    e.modelName = name;
    e.libraryPosition = in.I32();
    if (!in.ok()) return fail(7);
    e.modelPosition = in.I32();
    if (!in.ok()) return fail(8);
    e.linkForm = in.I32();
    if (!in.ok()) return fail(9);
    all.entries.push_back(std::move(e));
  }
  // Stored only once every entry has been read, so a failed read does not replace the name.
  all.symbolLibraryName = symbolLibrary;
  return static_cast<int>(all.entries.size());
}

// The reverse of ElementLetterToModelId. An id out of range gives a blank, which that function
// turns back into -1.
char ModelElementLetter(int modelId) {
  if (modelId < 0 || modelId >= kModelIdCount) return ' ';
  return kElementLetters[modelId];
}

int ElementLetterToModelId(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // NUL must be refused here because strchr would find the table's terminator and give an id past
  // the last letter.
  if (upper == ' ' || upper == '\0') return -1;
  const char* hit = std::strchr(kElementLetters, upper);
  return hit ? static_cast<int>(hit - kElementLetters) : -1;
}

// Overwrites the marker and does not remove it, so the text keeps its length and columns: "*note"
// becomes " note".
int BlankCommentMarker(std::string* text) {
  if (!text->empty() && ((*text)[0] == '*' || (*text)[0] == '$')) {
    (*text)[0] = ' ';
    return 1;
  }
  return 0;
}

// Frees the record and the all-models index but keeps the main index and the open library, so
// later lookups need not read them again. No file needs closing, since each reader closes its own
// stream.
void CloseModelDatabase() {
  ResetRecord(&gModelDatabase.record);
  gModelDatabase.allModels = AllModelsIndex();
}
