/*
 * Builds, loads and saves the index of a symbol library, so that a symbol can later be read by
 * seeking. ReadSymbolIndex tries the index file first and falls back on BuildSymbolIndex, which
 * scans the library text with CollectIndexEntries; both hand their entries to the session through
 * InstallIndex. IndexImage and ReadIndexImage turn entries into bytes and back, so they must
 * change together. The record's path and facts and gSymbolIndexPath have to be set before
 * ReadSymbolIndex or BuildSymbolIndex runs. RefreshLibraryIndexFile repeats the scan for a
 * rewritten library without touching the session's index.
 */
#include "schematic/model/symbol_index.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "common/c_locale.h"
#include "common/find_file.h"
#include "common/regular_file.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/program_version.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library_save.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_utils.h"

namespace {

// Lines of a library are indexed 511 characters at a time.
constexpr int kIndexLineSize = 512;
constexpr int kMaxStatementLength = 512;
constexpr int kMaxIndexPins = 256;
// The attribute bits of a directory listing that an index records.
constexpr std::uint32_t kAttributeReadOnly = 0x01;
constexpr std::uint32_t kAttributeNormal = 0x80;

// Keeps at most width - 1 bytes and adds the NUL, so width must be at least 1.
void CopyCut(char* field, std::size_t width, std::string_view text) {
  std::size_t n = std::min(text.size(), width - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

char* HeapCopy(const std::string& text) {
  auto* copy = static_cast<char*>(MemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Field order and widths are the file format: five 4-byte numbers and the name field make the 280
// bytes that ReadFacts takes back in the same order.
void WriteFacts(qv::ByteWriter& out, const LibraryFileFacts& f) {
  out.U32(f.attributes);
  out.I32(f.creationTime);
  out.I32(f.accessTime);
  out.I32(f.writeTime);
  out.U32(f.size);
  out.Bytes(f.fileName, sizeof f.fileName);
}

LibraryFileFacts ReadFacts(qv::ByteReader& in) {
  LibraryFileFacts f;
  f.attributes = in.U32();
  f.creationTime = in.I32();
  f.accessTime = in.I32();
  f.writeTime = in.I32();
  f.size = in.U32();
  in.Bytes(f.fileName, sizeof f.fileName);
  f.fileName[sizeof f.fileName - 1] = '\0';
  return f;
}

void ReadTextField(qv::ByteReader& in, char* field, std::size_t width) {
  in.Bytes(field, width);
  field[width - 1] = '\0';
}

// Separates an expected failure from an unexpected one: BuildSymbolIndex reports an index file it
// cannot create only when the folder would have allowed it.
bool FolderWritable(const std::string& path) {
  return ::access(qv::FolderOf(path).c_str(), W_OK) == 0;
}

// Reads the library into entries; the record's model statement is taken
// from its first ".LIB" line.
// Quiet: no message (a refresh after the editor's own write).
bool CollectIndexEntries(SymbolLibraryRecord* record, std::vector<SymbolIndexEntry>* entries, bool quiet) {
  std::FILE* file = qv::OpenRegularStream(record->fullPath, "rb");
  if (!file) {
    if (!quiet) ErrorBox(0, "Cannot index. Error opening library file:\n%s", record->fullPath);
    return false;
  }
  entries->clear();
  entries->reserve(64);
  char line[kIndexLineSize];
  while (ReadTextLine(file, line, sizeof line) >= 0) {
    if (line[0] == '*') continue;
    if (strncasecmp(line, ".LIB", 4) == 0) {
      // When quiet, a second .LIB line is passed over here, because WarnExtraLibraryStatement
      // would show a box for it; the first still goes through to set the statement.
      if (!quiet || !record->modelStatement) WarnExtraLibraryStatement(line, record);
      continue;
    }
    if (line[0] == '[') {
      // ReadIndexImage refuses a larger count, so the scan stops at the header that would exceed
      // it. Lines after that point, .LIB lines included, are not looked at.
      if (entries->size() >= static_cast<std::size_t>(kMaxIndexEntries)) break;
      SymbolIndexEntry entry;
      InitSymbolIndexEntry(&entry);
      ParseSymbolIndexName(line, entry.name, entry.description);
      // The header line has already been read, so this is the offset of the line after it.
      // ReadSymbolAtIndex seeks here and passes name and description on separately.
      entry.position = ftello(file);
      entries->push_back(entry);
      continue;
    }
    if (entries->empty()) continue;
    SymbolIndexEntry& last = entries->back();
    if (std::strncmp(line, "V[", 2) == 0) {
      // The value runs from the first '[' to the last ']': V[10k] gives 10k and V[a[1]] gives
      // a[1]. Without a closing bracket the rest of the line is taken.
      const char* open = std::strchr(line, '[');
      const char* close = std::strrchr(line, ']');
      std::string_view value = close && close > open ? std::string_view(open + 1, close - open - 1)
                                                      : std::string_view(open + 1);
      CopyCut(last.value, 32, value);
    } else if (std::strncmp(line, "NP[", 3) == 0) {
      char digits[9];
      CopyCut(digits, sizeof digits, line + 3);
      if (char* close = std::strrchr(digits, ']')) *close = '\0';
      // Counts outside the range are pulled in, so -3 becomes 0 and 300 becomes 256.
      last.pinCount = std::clamp(qv::AtoI(digits), 0, kMaxIndexPins);
    }
  }
  std::fclose(file);
  return true;
}

// Makes entries the current index: gSymbolIndex and the record's count.
bool InstallIndex(SymbolLibraryRecord* record, const std::vector<SymbolIndexEntry>& entries) {
  // Only the array is freed here, not the symbols its entries have cached; those must be released
  // or kept elsewhere first. Pointer and count are cleared before the allocation, so a failure
  // leaves an empty index, not a count without entries.
  MemFree(Session().gSymbolIndex);
  Session().gSymbolIndex = nullptr;
  record->count = 0;
  if (entries.empty()) return true;
  auto* index = static_cast<SymbolIndexEntry*>(MemAlloc(entries.size() * sizeof(SymbolIndexEntry)));
  if (!index) return false;
  std::memcpy(index, entries.data(), entries.size() * sizeof(SymbolIndexEntry));
  Session().gSymbolIndex = index;
  record->count = static_cast<std::int32_t>(entries.size());
  return true;
}

void FreeModelStatement(SymbolLibraryRecord* record) {
  MemFree(record->modelStatement);
  record->modelStatement = nullptr;
}

}  // namespace

void InitSymbolIndexEntry(SymbolIndexEntry* entry) {
  std::memset(entry, 0, sizeof *entry);
  entry->cached = nullptr;
}

void WarnExtraLibraryStatement(const char* line, SymbolLibraryRecord* record) {
  if (record->modelStatement) {
    WarningBox("Extra model library statement found ignored for symbol library:\n%s", record->name);
    return;
  }
  char statement[kIndexLineSize];
  // A line that names no file leaves the statement null, so a later .LIB line can still supply it.
  if (LibraryLineFileName(line, statement, sizeof statement)) record->modelStatement = HeapCopy(statement);
}

// Case counts here, so Z sorts before a, while FindSymbolInIndex ignores case. The sorted order
// therefore does not allow a binary search there.
int CompareIndexEntryNames(const SymbolIndexEntry* a, const SymbolIndexEntry* b) {
  return std::strcmp(a->name, b->name);
}

std::string FormatIndexTimeStamp(const LibraryFileFacts& facts) {
  std::time_t t = facts.writeTime;
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  if (strftime_l(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local, qv::CLocale()) == 0) text[0] = '\0';
  return text;
}

int TakeLibraryFileFacts(const char* path, LibraryFileFacts* facts) {
  *facts = LibraryFileFacts{};
  struct stat st {};
  if (!path || ::stat(path, &st) != 0) return 0;
  facts->attributes = ::access(path, W_OK) == 0 ? kAttributeNormal : kAttributeReadOnly;
  // POSIX stat gives the time of the last status change here, not a creation time; SameLibraryFile
  // does not look at this field.
  facts->creationTime = static_cast<std::int32_t>(st.st_ctime);
  facts->accessTime = static_cast<std::int32_t>(st.st_atime);
  facts->writeTime = static_cast<std::int32_t>(st.st_mtime);
  facts->size = static_cast<std::uint32_t>(st.st_size);
  char name[kMaxPath];
  FileNameAndExtension(path, name, sizeof name);
  CopyCut(facts->fileName, sizeof facts->fileName, name);
  return 1;
}

// Access time, attributes and name are left out, so reading a library or changing its permissions
// does not make its index stale.
int SameLibraryFile(const LibraryFileFacts& a, const LibraryFileFacts& b) {
  // The time decides as it always did; the size also catches an edit made
  // within the second the index was written.
  return FormatIndexTimeStamp(a) == FormatIndexTimeStamp(b) && a.size == b.size ? 1 : 0;
}

std::vector<std::uint8_t> IndexImage(const LibraryFileFacts& facts, int version, const char* modelStatement,
                                     const SymbolIndexEntry* entries, int count) {
  qv::ByteWriter out;
  WriteFacts(out, facts);
  out.I32(version);
  // The stored length leaves out the NUL: a statement of 9 characters is written as the number 9
  // and 10 bytes, a null or empty one as the number 0 and no bytes. Longer text is cut to the 512
  // that ReadIndexImage accepts.
  std::size_t length = modelStatement ? std::min<std::size_t>(std::strlen(modelStatement), kMaxStatementLength) : 0;
  out.I32(static_cast<std::int32_t>(length));
  if (length > 0) {
    out.Bytes(modelStatement, length);
    out.U8(0);
  }
  out.I32(count);
  for (int i = 0; i < count; ++i) {
    const SymbolIndexEntry& e = entries[i];
    // The text widths 32, 64 and 64 with the 8-byte position and the 4-byte pin count make the 172
    // bytes of an entry.
    out.FixedText(std::string_view(e.name, strnlen(e.name, sizeof e.name)), 32);
    out.FixedText(std::string_view(e.value, strnlen(e.value, 31)), 64);
    out.FixedText(std::string_view(e.description, strnlen(e.description, 61)), 64);
    out.I64(e.position);
    out.I32(e.pinCount);
  }
  return out.Take();
}

bool ReadIndexImage(const std::vector<std::uint8_t>& bytes, IndexImageContents* out, bool headerOnly) {
  qv::ByteReader in(bytes);
  out->facts = ReadFacts(in);
  out->version = in.I32();
  out->modelStatement.clear();
  out->entries.clear();
  if (!in.ok()) return false;
  if (headerOnly) return true;
  std::int32_t length = in.I32();
  if (!in.ok() || length < 0 || length > kMaxStatementLength) return false;
  if (length > 0) {
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    in.Bytes(text.data(), text.size());
    text.back() = '\0';
    out->modelStatement = text.data();
  }
  std::int32_t count = in.I32();
  if (!in.ok() || count < 0 || count > kMaxIndexEntries) return false;
  // Checked before the resize, so that a damaged count cannot claim memory for entries the bytes
  // do not hold.
  if (in.remaining() < static_cast<std::size_t>(count) * kIndexEntrySize) return false;
  out->entries.resize(static_cast<std::size_t>(count));
  for (SymbolIndexEntry& e : out->entries) {
    InitSymbolIndexEntry(&e);
    ReadTextField(in, e.name, sizeof e.name);
    ReadTextField(in, e.value, sizeof e.value);
    ReadTextField(in, e.description, sizeof e.description);
    e.position = in.I64();
    e.pinCount = std::clamp(in.I32(), 0, kMaxIndexPins);
  }
  return in.ok();
}

int BuildSymbolIndex(SymbolLibraryRecord* record) {
  std::vector<SymbolIndexEntry> entries;
  // A statement left from an earlier scan would make the library's first .LIB line count as an
  // extra one.
  FreeModelStatement(record);
  if (!CollectIndexEntries(record, &entries, false)) return 0;
  if (entries.empty()) {
    InstallIndex(record, entries);
    InfoBox("No symbols found in library file:\n%s", record->name);
    InfoBox("Error creating symbol index file %s", Session().gSymbolIndexPath);
    return 0;
  }
  // Being stable, the sort keeps entries of equal name in file order, so the first of them in the
  // library is also the first FindSymbolInIndex meets.
  if (record->sortFlag)
    std::stable_sort(entries.begin(), entries.end(), [](const SymbolIndexEntry& a, const SymbolIndexEntry& b) {
      return CompareIndexEntryNames(&a, &b) < 0;
    });
  if (!InstallIndex(record, entries)) return 0;
  char version[16];
  std::vector<std::uint8_t> image =
      IndexImage(record->facts, GetProgramVersion(version), record->modelStatement, Session().gSymbolIndex, record->count);
  std::string indexPath = Session().gSymbolIndexPath;
  if (InSuiteSymbolsFolder(indexPath)) return 1;
  // The index in memory serves this opening whatever happens to the file.
  qv::FileReplacement file(indexPath, qv::WriteSafety::Durable, qv::Folders::kMade);
  if (!file.open()) {
    // A library in a folder this user cannot write (the suite's own, or
    // another user's) is indexed in memory at every opening, quietly.
    if (FolderWritable(indexPath))
      ErrorBox(0, "%s",
               qv::WriteFailureMessage("Cannot create symbol library index file", Session().gSymbolIndexPath,
                                       file.FailureText())
                   .c_str());
  } else if (!file.Write(image.data(), image.size()) || !file.Commit()) {
    InfoBox("%s", qv::WithWriteFailureReason(std::string("Error creating symbol index file ") + Session().gSymbolIndexPath,
                                             file.FailureText())
                      .c_str());
  }
  return 1;
}

int ReadSymbolIndex(SymbolLibraryRecord* record) {
  std::string text;
  if (!qv::ReadFileText(Session().gSymbolIndexPath, text)) return BuildSymbolIndex(record);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  IndexImageContents contents;
  // The header is judged alone first, so that a stale index or one of another version is rebuilt
  // quietly even if the rest of it is unreadable. The question below is left for a damaged header,
  // or a fitting header followed by damaged data.
  bool headerRead = ReadIndexImage(bytes, &contents, true);
  if (headerRead) {
    // A library saved since its index was written, or an index of a program
    // version this one does not read, is rebuilt without a word.
    if (!SameLibraryFile(contents.facts, record->facts)) return BuildSymbolIndex(record);
    if (contents.version < kOldestIndexVersion || contents.version > kNewestIndexVersion)
      return BuildSymbolIndex(record);
  }
  if (!headerRead || !ReadIndexImage(bytes, &contents, false)) {
    // If the user declines, the library stays open with no entries and the result is still 1.
    InstallIndex(record, {});
    if (AskWarningBox(0, "Error reading symbol library index file.\nDo you want to reindex library?") == 1)
      return BuildSymbolIndex(record);
    return 1;
  }
  FreeModelStatement(record);
  if (!contents.modelStatement.empty()) record->modelStatement = HeapCopy(contents.modelStatement);
  if (!InstallIndex(record, contents.entries)) return 0;
  return 1;
}

void RefreshLibraryIndexFile(const char* libraryPath) {
  if (!libraryPath || libraryPath[0] == '\0') return;
  std::string indexPath = qv::ReplaceExtension(libraryPath, ".IDX");
  struct stat st {};
  if (::stat(indexPath.c_str(), &st) != 0) return;
  // Built on a record of its own so that the current library stays as it is.
  SymbolLibraryRecord record{};
  record.sortFlag = 1;
  std::snprintf(record.name, sizeof record.name, "%s", libraryPath);
  std::snprintf(record.fullPath, sizeof record.fullPath, "%s", libraryPath);
  std::string header;
  if (qv::ReadFileText(indexPath, header)) {
    // Keep the order the index had: a library indexed in file order stays so.
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    IndexImageContents old;
    // One neighbouring pair out of byte order, such as R2 before R1, is enough to clear sortFlag.
    // An old index that cannot be read leaves it at 1, and the new one is sorted.
    if (ReadIndexImage(bytes, &old, false)) {
      for (std::size_t i = 1; i < old.entries.size(); ++i)
        if (CompareIndexEntryNames(&old.entries[i - 1], &old.entries[i]) > 0) record.sortFlag = 0;
    }
  }
  // Taken before the library is read: if the file changes in between, the index carries the older
  // facts and can be recognised as stale.
  TakeLibraryFileFacts(libraryPath, &record.facts);
  std::vector<SymbolIndexEntry> entries;
  bool built = CollectIndexEntries(&record, &entries, true) && !entries.empty();
  if (built && record.sortFlag)
    std::stable_sort(entries.begin(), entries.end(), [](const SymbolIndexEntry& a, const SymbolIndexEntry& b) {
      return CompareIndexEntryNames(&a, &b) < 0;
    });
  char version[16];
  std::vector<std::uint8_t> image = IndexImage(record.facts, GetProgramVersion(version), record.modelStatement,
                                               entries.data(), static_cast<int>(entries.size()));
  MemFree(record.modelStatement);
  // An index that cannot be renewed is deleted, because its positions may point into text that has
  // moved; ReadSymbolIndex builds a new one when the file is missing.
  if (!built ||
      !qv::WriteFileAtomically(indexPath, std::string_view(reinterpret_cast<const char*>(image.data()), image.size())))
    ::unlink(indexPath.c_str());
}
