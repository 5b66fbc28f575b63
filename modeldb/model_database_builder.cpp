/*
 * Checks the libraries held in memory, turns them into byte images of the index and database
 * files, and hands all the images over as one set. WriteModelDatabase drives this: the check comes
 * first because the image functions test no widths or counts themselves, then the main index, the
 * pair of files of each library and the all-models index. A library's database is built before its
 * index, since the record positions it returns go into the index entries. Both files compute their
 * stamps afresh from the same library, so the stamps agree without being passed along.
 */
#include "modeldb/model_database_builder.h"

#include <strings.h>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "modeldb/model_database_set.h"
#include "modeldb/model_scramble.h"

namespace {

// Each text opens one kind of file inside a 64-byte header; the longest has 39 characters.
constexpr const char* kMainIndexHeader = "Quorvane model library main index";
constexpr const char* kLibraryIndexHeader = "Quorvane model library index";
constexpr const char* kDatabaseHeader = "Quorvane model library database";
constexpr const char* kAllModelsHeader = "Quorvane model library all-models index";

// Passing one result as the hash of the next call chains the pieces as if they were one run of
// bytes. Unsigned arithmetic wraps modulo 2^32, and empty input returns the hash unchanged.
std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint32_t hash = 2166136261u) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 16777619u;
  }
  return hash;
}

std::uint32_t Fnv1a(const std::string& text, std::uint32_t hash = 2166136261u) {
  return Fnv1a(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hash);
}

// A scrambled text in its field at offset, its length at lengthOffset.
void ScrambledField(qv::ByteWriter& out, std::size_t offset, const std::string& plain, std::size_t lengthOffset) {
  // The length stored is that of the plain text. Both offsets count from the start of the writer,
  // which is why callers build each fixed block in a writer of its own.
  const std::string stored = ScrambleText(plain);
  out.Seek(offset);
  out.Bytes(stored.data(), stored.size());
  out.I32At(lengthOffset, static_cast<std::int32_t>(plain.size()));
}

// An empty text is its zero count alone, with no NUL after it; a longer one ends in a NUL that the
// count leaves out.
void CountedScrambled(qv::ByteWriter& out, const std::string& plain) {
  out.I32(static_cast<std::int32_t>(plain.size()));
  if (plain.empty()) return;
  const std::string stored = ScrambleText(plain);
  out.Bytes(stored.data(), stored.size());
  out.U8(0);
}

// An empty list still writes its zero count, which keeps the lists of a record in step.
void TextList(qv::ByteWriter& out, const std::vector<std::string>& lines) {
  out.I32(static_cast<std::int32_t>(lines.size()));
  for (const std::string& line : lines) CountedScrambled(out, line);
}

std::vector<std::uint8_t> Header(const char* text) {
  qv::ByteWriter out(kFileHeaderSize);
  out.FixedTextAt(0, text, kFileHeaderSize);
  return out.Take();
}

std::string Problem(const std::string& where, const std::string& what) { return where + ": " + what; }

// One byte of the field is kept for the closing NUL: a width of 32 takes 31 characters and refuses
// 32. An empty result means the text fits.
std::string CheckWidth(const std::string& where, const char* field, const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width)
    return Problem(where, std::string(field) + " \"" + text + "\" is longer than " + std::to_string(width - 1) +
                              " characters");
  return std::string();
}

// Stops at the first problem and returns it, so p is either empty or the answer. The widths tested
// here are those of the index entry, plus the .MODEL type of the record.
std::string CheckModel(const std::string& where, const BuildModel& m) {
  const ModelIndexEntry& e = m.entry;
  const ModelRecord& r = m.record;
  std::string p;
  if (e.modelName.empty()) return Problem(where, "a model without a name");
  if (!(p = CheckWidth(where, "model name", e.modelName, kModelNameWidth)).empty()) return p;
  if (!(p = CheckWidth(where, "part number", e.partNumber, kPartNumberWidth)).empty()) return p;
  if (!(p = CheckWidth(where, "symbol name", e.symbolName, kSymbolNameWidth)).empty()) return p;
  if (!(p = CheckWidth(where, "description", e.description, kDescriptionWidth)).empty()) return p;
  if (!(p = CheckWidth(where, "class", e.className, kClassWidth)).empty()) return p;
  if (!(p = CheckWidth(where, "subclass", e.subclassName, kClassWidth)).empty()) return p;
  if (!(p = CheckWidth(where, "model type", e.modelType, kModelTypeWidth)).empty()) return p;
  if (!(p = CheckWidth(where, ".MODEL type", r.modelKeyword, kModelTypeWidth)).empty()) return p;
  // The range test runs first so that only ids 0 to 13 are looked up. Ids 6 and 9 are blanks in
  // kElementLetters and are refused.
  if (e.modelId < 0 || e.modelId >= kModelIdCount || ModelElementLetter(e.modelId) == ' ')
    return Problem(where, "model id " + std::to_string(e.modelId) + " has no element letter");
  if (r.kind < 0) return Problem(where, "the model has no text");
  // These lines are stored with a count instead of in a fixed field, so the limit is inclusive:
  // 255 characters pass, 256 do not.
  for (const auto* list : {&r.comments, &r.syntax, &r.examples}) {
    if (static_cast<int>(list->size()) > kMaxTextListLines)
      return Problem(where, "more than " + std::to_string(kMaxTextListLines) + " comment, syntax or example lines");
    for (const std::string& line : *list)
      if (static_cast<int>(line.size()) > kMaxCountedStringLength)
        return Problem(where, "a comment line is longer than 255 characters");
  }
  // Only the half of the record that ModelRecordImage writes for this kind is checked; pins and
  // lines of a .MODEL record are ignored, as are parameters of a subcircuit.
  if (r.kind >= 1) {
    if (static_cast<int>(r.parameters.size()) > kMaxModelParameters)
      return Problem(where, "more than " + std::to_string(kMaxModelParameters) + " parameters");
    for (const ModelParameter& parameter : r.parameters)
      if (!(p = CheckWidth(where, "parameter name", parameter.name, kParameterNameWidth)).empty()) return p;
  } else {
    if (static_cast<int>(r.pinNames.size()) > kMaxSubcktPinNames)
      return Problem(where, "more than " + std::to_string(kMaxSubcktPinNames) + " subcircuit pins");
    for (const std::string& pin : r.pinNames)
      if (!(p = CheckWidth(where, "pin name", pin, kPinNameWidth)).empty()) return p;
    if (r.lines.empty() || static_cast<int>(r.lines.size()) > kMaxSubcktLines)
      return Problem(where, "a subcircuit needs 1 to " + std::to_string(kMaxSubcktLines) + " lines");
    for (const std::string& line : r.lines)
      if (static_cast<int>(line.size()) > kMaxCountedStringLength)
        return Problem(where, "a subcircuit line is longer than 255 characters");
  }
  return std::string();
}

}  // namespace

// Layout: marker, fixed header, three text lists, then a tail that depends on the kind.
// LibraryStamps hashes these same bytes, so a change to the layout changes the stamps as well.
std::vector<std::uint8_t> ModelRecordImage(const ModelRecord& r) {
  qv::ByteWriter out;
  std::uint8_t marker[kModelRecordMarkerSize] = {};
  // The marker text has 13 characters; the other 3 of its 16 bytes stay zero.
  for (std::size_t i = 0; kModelRecordMarker[i]; ++i) marker[i] = static_cast<std::uint8_t>(kModelRecordMarker[i]);
  out.Bytes(marker, sizeof marker);
  qv::ByteWriter header(kModelRecordHeaderSize);
  // The first field is written as 1 whatever r.reserved holds.
  header.I32At(0, 1);
  header.I32At(4, r.protectedFlag);
  header.I32At(8, r.kind);
  // Each length follows its field directly: the name takes bytes 12 to 75 with its length at 76,
  // the part number 80 to 111 with its length at 112.
  ScrambledField(header, 12, r.modelName, 76);
  ScrambledField(header, 80, r.partNumber, 112);
  ScrambledField(header, 116, r.symbolName, 148);
  out.Bytes(header.bytes().data(), header.bytes().size());
  TextList(out, r.comments);
  TextList(out, r.syntax);
  TextList(out, r.examples);
  if (r.kind >= 1) {
    out.FixedText(r.modelKeyword, kModelTypeWidth);
    out.I32(static_cast<std::int32_t>(r.parameters.size()));
    for (const ModelParameter& parameter : r.parameters) {
      qv::ByteWriter p(kModelParameterSize);
      const std::string stored = ScrambleText(parameter.name);
      p.Bytes(stored.data(), stored.size());
      // The value belongs at byte 16 however short the name is, so the position is set before the
      // float is written.
      p.Seek(16);
      p.F32(parameter.value);
      // Unlike the other scrambled texts, a parameter name has a 16-bit length, which fills the
      // last two bytes of the 26-byte entry.
      p.I16At(24, static_cast<std::int16_t>(parameter.name.size()));
      out.Bytes(p.bytes().data(), p.bytes().size());
    }
  } else {
    // All three counts come before any data. The middle one is zero, so the lines follow the pins
    // directly.
    out.I32(static_cast<std::int32_t>(r.pinNames.size()));
    out.I32(0);
    out.I32(static_cast<std::int32_t>(r.lines.size()));
    for (const std::string& pin : r.pinNames) {
      qv::ByteWriter p(kSubcktPinNameSize);
      // The name starts at byte 4 and its 20 bytes fill the entry to its end at 24. Pin names are
      // stored plain, while the subcircuit lines are scrambled.
      p.FixedTextAt(4, pin, kPinNameWidth);
      out.Bytes(p.bytes().data(), p.bytes().size());
    }
    for (const std::string& line : r.lines) CountedScrambled(out, line);
  }
  return out.Take();
}

// Stamp A chains the library name with every record image in order, so reordering models changes
// what is hashed. Stamp B hashes the description with the model count as its starting value.
void LibraryStamps(const BuildLibrary& library, std::int32_t* stampA, std::int32_t* stampB) {
  std::uint32_t a = Fnv1a(library.entry.libraryName);
  for (const BuildModel& m : library.models) {
    const std::vector<std::uint8_t> image = ModelRecordImage(m.record);
    a = Fnv1a(image.data(), image.size(), a);
  }
  *stampA = static_cast<std::int32_t>(a);
  *stampB = static_cast<std::int32_t>(Fnv1a(library.entry.description, static_cast<std::uint32_t>(library.models.size())));
}

// Headings are written as entries too, because a library is known elsewhere by its position in
// this list.
std::vector<std::uint8_t> MainIndexImage(const BuildDatabase& database) {
  qv::ByteWriter out;
  const std::vector<std::uint8_t> header = Header(kMainIndexHeader);
  out.Bytes(header.data(), header.size());
  out.I32(kModelDatabaseFormatVersion);
  out.I32(static_cast<std::int32_t>(database.libraries.size()));
  for (const BuildLibrary& library : database.libraries) {
    qv::ByteWriter e(kMainIndexEntrySize);
    e.FixedTextAt(0, library.entry.description, kMainDescriptionWidth);
    e.FixedTextAt(128, library.entry.libraryName, kLibraryNameWidth);
    e.I32At(192, library.entry.level);
    e.I32At(196, library.entry.extra);
    out.Bytes(e.bytes().data(), e.bytes().size());
  }
  // The version text comes after the last entry, so its place depends on the count: with 3
  // libraries it starts at 72 + 3 * 200 = 672.
  out.FixedText(database.versionText, kVersionTextSize);
  return out.Take();
}

// The positions replace whatever the vector held and run parallel to library.models.
std::vector<std::uint8_t> LibraryDatabaseImage(const BuildLibrary& library, std::vector<std::int32_t>* positions) {
  std::int32_t stampA = 0, stampB = 0;
  LibraryStamps(library, &stampA, &stampB);
  qv::ByteWriter out;
  const std::vector<std::uint8_t> header = Header(kDatabaseHeader);
  out.Bytes(header.data(), header.size());
  out.I32(kModelDatabaseFormatVersion);
  out.I32(static_cast<std::int32_t>(library.models.size()));
  out.I32(stampA);
  out.I32(stampB);
  positions->clear();
  for (const BuildModel& m : library.models) {
    // Taken before the record is appended, so it points at the marker. The first is 80, the size
    // of the header; after a record of 500 bytes the next is 580.
    positions->push_back(static_cast<std::int32_t>(out.pos()));
    const std::vector<std::uint8_t> image = ModelRecordImage(m.record);
    out.Bytes(image.data(), image.size());
  }
  return out.Take();
}

// Needs the positions that LibraryDatabaseImage returned for the same library with its models in
// the same order; the recordPosition of an entry is not used.
std::vector<std::uint8_t> LibraryIndexImage(const BuildLibrary& library, const std::vector<std::int32_t>& positions) {
  std::int32_t stampA = 0, stampB = 0;
  LibraryStamps(library, &stampA, &stampB);
  qv::ByteWriter out;
  const std::vector<std::uint8_t> header = Header(kLibraryIndexHeader);
  out.Bytes(header.data(), header.size());
  out.I32(kModelDatabaseFormatVersion);
  out.I32(stampA);
  out.I32(stampB);
  out.FixedText(library.entry.libraryName, 64);
  out.FixedText(library.entry.description, 256);
  out.I32(static_cast<std::int32_t>(library.models.size()));
  std::int32_t counts[kModelIdCount] = {};
  // The guard keeps an id outside 0 to 13 from writing past the counts, since this function can be
  // called without the check.
  for (const BuildModel& m : library.models)
    if (m.entry.modelId >= 0 && m.entry.modelId < kModelIdCount) ++counts[m.entry.modelId];
  // The number of counts ends the fixed part at byte 404; 14 counts of 4 bytes follow, so the
  // entries begin at 460.
  out.I32(kModelIdCount);
  for (std::int32_t count : counts) out.I32(count);
  for (std::size_t i = 0; i < library.models.size(); ++i) {
    const ModelIndexEntry& m = library.models[i].entry;
    qv::ByteWriter e(kModelIndexEntrySize);
    e.I32At(0, m.listed);
    e.I32At(4, m.modelId);
    e.I32At(8, m.protectedFlag);
    e.I32At(12, m.pinNameFlag);
    e.FixedTextAt(16, m.modelType, kModelTypeWidth);
    // The texts run without gaps up to byte 288. The record position comes next, and the four
    // lengths from 292 to 304 close the entry.
    ScrambledField(e, 32, m.modelName, 292);
    ScrambledField(e, 96, m.partNumber, 296);
    ScrambledField(e, 128, m.symbolName, 300);
    e.FixedTextAt(160, m.className, kClassWidth);
    e.FixedTextAt(192, m.subclassName, kClassWidth);
    ScrambledField(e, 224, m.description, 304);
    // A model without a position gets 0.
    e.I32At(288, i < positions.size() ? positions[i] : 0);
    out.Bytes(e.bytes().data(), e.bytes().size());
  }
  return out.Take();
}

// Entries are gathered first because their number, written ahead of them, is known only after the
// filter. Names go in plain here, not scrambled as in a library's index.
std::vector<std::uint8_t> AllModelsImage(const BuildDatabase& database) {
  qv::ByteWriter out;
  const std::vector<std::uint8_t> header = Header(kAllModelsHeader);
  out.Bytes(header.data(), header.size());
  out.I32(kModelDatabaseFormatVersion);
  out.FixedText(database.symbolLibraryName, 64);
  std::vector<ModelNameEntry> entries;
  for (std::size_t l = 0; l < database.libraries.size(); ++l) {
    const BuildLibrary& library = database.libraries[l];
    for (std::size_t m = 0; m < library.models.size(); ++m) {
      const ModelIndexEntry& e = library.models[m].entry;
      // Models the lists never show stay out of the all-models list too.
      if (e.listed == 0 || e.symbolName == "*") continue;
      // Both positions count headings and skipped models as well. If model 0 of library 2 is
      // unlisted, model 1 is still stored as 2 and 1, which matches the other indexes.
      entries.push_back({e.modelName, static_cast<std::int32_t>(l), static_cast<std::int32_t>(m),
                         library.models[m].linkForm});
    }
  }
  out.I32(static_cast<std::int32_t>(entries.size()));
  for (const ModelNameEntry& e : entries) {
    out.FixedText(e.modelName, 64);
    out.I32(e.libraryPosition);
    out.I32(e.modelPosition);
    out.I32(e.linkForm);
  }
  return out.Take();
}

// The first problem ends the check, so a database with several faults reports them one at a time.
std::string CheckBuildDatabase(const BuildDatabase& database) {
  if (database.libraries.empty()) return "the database has no libraries";
  if (static_cast<int>(database.libraries.size()) > kMaxLibraries)
    return "more than " + std::to_string(kMaxLibraries) + " libraries";
  std::string p;
  if (!(p = CheckWidth("database", "version text", database.versionText, kVersionTextSize)).empty()) return p;
  if (!(p = CheckWidth("database", "symbol library name", database.symbolLibraryName, 64)).empty()) return p;
  for (std::size_t l = 0; l < database.libraries.size(); ++l) {
    const BuildLibrary& library = database.libraries[l];
    // A heading has no library name, so messages about it use its description.
    const std::string where = library.entry.libraryName.empty() ? library.entry.description : library.entry.libraryName;
    if (!(p = CheckWidth(where, "description", library.entry.description, kMainDescriptionWidth)).empty()) return p;
    if (!(p = CheckWidth(where, "library name", library.entry.libraryName, kLibraryNameWidth)).empty()) return p;
    if (library.entry.level < kLevelCategory || library.entry.level > kLevelSubLibrary)
      return Problem(where, "tree level must be 0, 1 or 2");
    // The checks after this one concern libraries with files, so a heading is done here.
    if (library.entry.libraryName.empty()) {
      if (!library.models.empty()) return Problem(where, "a heading cannot hold models");
      continue;
    }
    // The name becomes a file name and FindLibraryByFileName ignores case, so names that differ
    // only in case would be taken for one library.
    for (std::size_t k = 0; k < l; ++k)
      if (strcasecmp(database.libraries[k].entry.libraryName.c_str(), library.entry.libraryName.c_str()) == 0)
        return Problem(where, "the library name is used twice");
    if (library.models.empty() || static_cast<int>(library.models.size()) > kMaxModelsPerLibrary)
      return Problem(where, "a library holds 1 to " + std::to_string(kMaxModelsPerLibrary) + " models");
    for (std::size_t m = 0; m < library.models.size(); ++m) {
      const BuildModel& model = library.models[m];
      if (!(p = CheckModel(where + " " + model.entry.modelName, model)).empty()) return p;
      // A name may occur again under another model id, because lookups also go by element letter.
      // "ABC" and "abc" clash when both have id 2, but not with ids 2 and 0.
      for (std::size_t k = 0; k < m; ++k)
        if (strcasecmp(library.models[k].entry.modelName.c_str(), model.entry.modelName.c_str()) == 0 &&
            library.models[k].entry.modelId == model.entry.modelId)
          return Problem(where, "model " + model.entry.modelName + " is defined twice");
    }
  }
  return std::string();
}

// Nothing is written when the check fails, and error is left empty on success.
bool WriteModelDatabase(const BuildDatabase& database, const std::string& folder, std::string* error,
                        const std::vector<qv::FileContents>& alongside) {
  *error = CheckBuildDatabase(database);
  if (!error->empty()) return false;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> images;
  images.emplace_back(kMainIndexFileName, MainIndexImage(database));
  for (const BuildLibrary& library : database.libraries) {
    // A heading has no files, though it keeps its entry in the main index.
    if (library.entry.libraryName.empty()) continue;
    std::vector<std::int32_t> positions;
    // This call fills the positions the next one reads; in the other order the index would hold
    // zeros.
    std::vector<std::uint8_t> records = LibraryDatabaseImage(library, &positions);
    std::vector<std::uint8_t> index = LibraryIndexImage(library, positions);
    images.emplace_back(library.entry.libraryName + ".MDB", std::move(records));
    images.emplace_back(library.entry.libraryName + ".MDX", std::move(index));
  }
  images.emplace_back(kAllModelsIndexFileName, AllModelsImage(database));
  // The indexes hold positions in the databases: the files are replaced
  // together or not at all, in one switch of the set.
  std::vector<ModelSetFile> files;
  // The views point into the buffers owned by images, which must stay unchanged until the set is
  // written.
  for (const auto& [name, bytes] : images)
    files.push_back({name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
  for (const qv::FileContents& file : alongside) {
    // Only the part after the last slash is kept: "a/b/X.TXT" goes into the set as "X.TXT".
    const std::size_t slash = file.path.rfind('/');
    files.push_back({slash == std::string::npos ? file.path : file.path.substr(slash + 1), file.data});
  }
  std::string failed, reason;
  if (WriteModelDatabaseSet(folder, files, &failed, &reason)) return true;
  *error = "cannot write " + failed + ": " + reason;
  return false;
}
