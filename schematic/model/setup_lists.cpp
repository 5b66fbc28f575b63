/*
 * Keeps growable lists of strings and of doubles, and moves them between edit-field text, memory
 * and named blocks in a file. A list owns its array and its string copies. The text setters and
 * the block readers free the list they are given before filling it, so it must be cleared or valid
 * beforehand. A block is a 16-byte name, a 32-bit count and the entries; writers and readers share
 * that layout and must change together. A reader that fails halfway leaves a partly filled list
 * for its owner to free.
 */
#include "schematic/model/setup_lists.h"

#include <cstring>
#include <string_view>

#include "common/message_box.h"
#include "common/spice_number.h"
#include "schematic/model/memory.h"
#include "schematic/model/text_utils.h"

namespace {

constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kFieldChars = 255;
constexpr std::size_t kMaxLinesText = 9872;

// Bytes left between the stream's position and its end; a count in a damaged
// file can then be refused before anything is allocated for it.
long RemainingBytes(std::FILE* file) {
  long here = std::ftell(file);
  // -1 means the size is not known; the readers then skip their count check instead of refusing
  // the block.
  if (here < 0) return -1;
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end < here ? 0 : end - here;
}

// Fills the larger array before freeing the old one, so on failure the list is unchanged. Only the
// string pointers move, not the strings, and the new slots are null.
bool GrowVariables(VariableList* list) {
  int capacity = list->capacity + kListGrowStep;
  char** grown = static_cast<char**>(MemAlloc(sizeof(char*) * static_cast<std::size_t>(capacity)));
  if (!grown) return false;
  for (int i = 0; i < capacity; ++i) grown[i] = i < list->count ? list->items[i] : nullptr;
  MemFree(list->items);
  list->items = grown;
  list->capacity = capacity;
  return true;
}

bool GrowValues(ValueList* list) {
  int capacity = list->capacity + kListGrowStep;
  double* grown = MemAllocDoubles(static_cast<std::size_t>(capacity));
  if (!grown) return false;
  for (int i = 0; i < list->count; ++i) grown[i] = list->values[i];
  MemFreeDoubles(list->values);
  list->values = grown;
  list->capacity = capacity;
  return true;
}

// Calls take(token) for every blank-separated token of one line of text.
template <typename Take>
void ForEachToken(std::string_view line, Take take) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start && !take(std::string(line.substr(start, i - start)))) return;
  }
}

}  // namespace

void ClearVariableList(VariableList* list) { *list = VariableList(); }

void FreeVariableList(VariableList* list) {
  if (list->items) {
    int n = list->count < list->capacity ? list->count : list->capacity;
    for (int i = 0; i < n; ++i) MemFree(list->items[i]);
    MemFree(list->items);
  }
  ClearVariableList(list);
}

void ClearValueList(ValueList* list) { *list = ValueList(); }

void FreeValueList(ValueList* list) {
  MemFreeDoubles(list->values);
  ClearValueList(list);
}

// Null text adds a null entry that still counts; other text is stored as a copy cut at
// kMaxListEntryChars. The count goes up only once the copy exists, so a 0 result leaves the
// entries as they were.
int AppendVariable(VariableList* list, const char* text) {
  if (list->count >= list->capacity && !GrowVariables(list)) return 0;
  char* copy = nullptr;
  if (text) {
    std::string s(text);
    if (s.size() > kMaxListEntryChars) s.resize(kMaxListEntryChars);
    copy = DuplicateString(s.c_str());
    if (!copy) return 0;
  }
  list->items[list->count++] = copy;
  return 1;
}

int AppendValue(ValueList* list, double value) {
  if (list->count >= list->capacity && !GrowValues(list)) return 0;
  list->values[list->count++] = value;
  return 1;
}

// The target's old pointers are dropped, not freed: a target that still owns entries has to be
// freed first. A copy that fails halfway is undone, so the target ends up complete or empty.
int CopyVariableList(VariableList* target, const VariableList& source) {
  ClearVariableList(target);
  for (int i = 0; i < source.count && i < source.capacity && source.items; ++i) {
    if (!AppendVariable(target, source.items[i])) {
      FreeVariableList(target);
      return 0;
    }
  }
  return 1;
}

// The old entries are freed before the text is read, so text must not point into this list. A
// token that crosses the 255-character limit is cut there.
int SetVariableListFromText(VariableList* list, const char* text) {
  FreeVariableList(list);
  std::string_view s = text ? text : "";
  if (s.size() > kFieldChars) s = s.substr(0, kFieldChars);
  ForEachToken(s, [list](const std::string& token) { return AppendVariable(list, token.c_str()) != 0; });
  return list->count;
}

// Splits each line like SetVariableListFromText, with the 255-character limit applied per line, so
// a long list fits when spread over several. "a b", a line end and "c" give three entries. The
// full flag is needed because ForEachToken can end only its own line, not the outer loop.
int SetVariableListFromLines(VariableList* list, const char* text) {
  FreeVariableList(list);
  std::string_view s = text ? text : "";
  bool full = false;
  while (!s.empty() && !full) {
    std::size_t end = s.find('\n');
    std::string_view line = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kFieldChars) line = line.substr(0, kFieldChars);
    ForEachToken(line, [list, &full](const std::string& token) {
      if (!AppendVariable(list, token.c_str())) full = true;
      return !full;
    });
  }
  return list->count;
}

int SetValueListFromText(ValueList* list, const char* text) {
  FreeValueList(list);
  std::string_view s = text ? text : "";
  if (s.size() > kFieldChars) s = s.substr(0, kFieldChars);
  ForEachToken(s, [list](std::string token) {
    double v = 0;
    // A token the parser rejects is skipped and the rest still read; only a failed append ends the
    // walk.
    if (qv::ParseSpiceNumber(token.data(), &v, true) < 0) return true;
    return AppendValue(list, v) != 0;
  });
  return list->count;
}

std::string VariableListFieldText(const VariableList& list) {
  std::string text;
  for (int i = 0; i < list.count && list.items; ++i) {
    const char* entry = list.items[i];
    if (!entry) continue;
    if (std::strlen(entry) > 256) break;
    if (!text.empty()) text += ' ';
    text += entry;
    if (text.size() >= 256) break;
  }
  if (text.size() > kFieldChars) text.resize(kFieldChars);
  return text;
}

// A line is closed after the entry that brings it to width - 5 characters, at 75 or more for width
// 80, so it can run past width. Width 6 or less puts each non-empty entry on its own line.
// kMaxLinesText is compared with the finished lines before each entry, so the text can end beyond
// it.
std::string VariableListLinesText(const VariableList& list, int width) {
  std::string text, line;
  std::size_t breakAt = width > 5 ? static_cast<std::size_t>(width - 5) : 1;
  for (int i = 0; i < list.count && list.items && text.size() <= kMaxLinesText; ++i) {
    const char* entry = list.items[i];
    if (!entry) continue;
    if (!line.empty()) line += ' ';
    line += entry;
    if (line.size() >= breakAt) {
      text += line + "\r\n";
      line.clear();
    }
  }
  return text + line;
}

std::string ValueListFieldText(const ValueList& list) {
  std::string text;
  for (int i = 0; i < list.count && list.values && text.size() < 256; ++i) {
    // %G keeps six significant digits: 1234567 becomes 1.23457E+06, so the text does not hold the
    // full value. The blank stays after the last value too.
    text += qv::FormatMessage(64, "%G ", list.values[i]);
  }
  if (text.size() > kFieldChars) text.resize(kFieldChars);
  return text;
}

void WriteListWords(qv::ByteWriter& out, std::int32_t count) {
  // Readers take a list's contents from its named list. The room stored is
  // the count, not the room held, so saving an unchanged document again gives
  // the same bytes.
  out.I32(count);
  out.I32(count);
  out.I32(0);  // the array's place in memory
}

bool WriteBlockName(std::FILE* file, const char* name) {
  // Zero-filled, so the rest of the field is padded. At most 15 characters are kept, and a longer
  // name would not match in ReadBlockName.
  char bytes[kNameBytes] = {};
  std::strncpy(bytes, name, kNameBytes - 1);
  return qv::WriteFileBytes(file, bytes, kNameBytes);
}

int ReadBlockName(std::FILE* file, const char* name) {
  char bytes[kNameBytes + 1] = {};
  if (!qv::ReadFileBytes(file, bytes, kNameBytes)) return -1;
  return std::strcmp(bytes, name) == 0 ? 1 : 0;
}

// An entry takes a length word, the characters and a zero byte: "R1" is 4 + 2 + 1 = 7 bytes. A
// null or empty entry is a length word of 0 alone and comes back as null.
int WriteNamedStringList(std::FILE* file, const VariableList& list, const char* name) {
  bool ok = WriteBlockName(file, name);
  std::int32_t count = (list.items && list.capacity > 0) ? list.count : 0;
  if (count > list.capacity) count = list.capacity;
  ok = qv::WriteLE32(file, count) && ok;
  for (int i = 0; i < count; ++i) {
    const char* entry = list.items[i];
    // The reader refuses longer entries: a longer one is cut so that every
    // saved file opens again.
    std::size_t len = entry ? std::strlen(entry) : 0;
    if (len > kMaxListEntryChars) len = kMaxListEntryChars;
    ok = qv::WriteLE32(file, static_cast<std::int32_t>(len)) && ok;
    if (len > 0) ok = qv::WriteFileBytes(file, entry, len) && qv::WriteFileBytes(file, "", 1) && ok;
  }
  return ok ? 0 : 1;
}

int WriteNamedValueList(std::FILE* file, const ValueList& list, const char* name) {
  bool ok = WriteBlockName(file, name);
  std::int32_t count = (list.values && list.capacity > 0) ? list.count : 0;
  if (count > list.capacity) count = list.capacity;
  ok = qv::WriteLE32(file, count) && ok;
  for (int i = 0; i < count; ++i) {
    qv::ByteWriter w;
    w.F64(list.values[i]);
    ok = qv::WriteFileBytes(file, w.bytes().data(), 8) && ok;
  }
  return ok ? 0 : 1;
}

int ReadNamedStringList(std::FILE* file, VariableList* list, const char* name) {
  FreeVariableList(list);
  if (ReadBlockName(file, name) != 1) return 1;
  std::int32_t count = 0;
  if (!qv::ReadLE32(file, &count)) return 1;
  if (count < 0) count = 0;
  // Each entry takes at least its length word.
  long left = RemainingBytes(file);
  // The product is taken in 64 bits because a large count times 4 overflows 32. With 100 bytes
  // left, a count of 26 is refused, as it needs 104.
  if (left >= 0 && static_cast<long long>(count) * 4 > left) return 1;
  int capacity = count > kListGrowStep ? count : kListGrowStep;
  list->items = static_cast<char**>(MemAlloc(sizeof(char*) * static_cast<std::size_t>(capacity)));
  if (!list->items) return 1;
  list->capacity = capacity;
  for (int i = 0; i < capacity; ++i) list->items[i] = nullptr;
  for (int i = 0; i < count; ++i) {
    std::int32_t len = 0;
    if (!qv::ReadLE32(file, &len)) return 1;
    // Raised before the entry is read, so that after a failure FreeVariableList releases what has
    // been stored so far.
    list->count = i + 1;
    if (len <= 0) continue;
    if (len > kMaxListEntryChars) return 1;
    char text[kMaxListEntryChars + 1];
    if (!qv::ReadFileBytes(file, text, static_cast<std::size_t>(len) + 1)) return 1;
    text[len] = '\0';
    list->items[i] = DuplicateString(text);
    if (!list->items[i]) {
      ReportOutOfMemory(0);
      return 1;
    }
  }
  list->count = count;
  return 0;
}

int ReadNamedValueList(std::FILE* file, ValueList* list, const char* name) {
  FreeValueList(list);
  if (ReadBlockName(file, name) != 1) return 1;
  std::int32_t count = 0;
  if (!qv::ReadLE32(file, &count)) return 1;
  if (count <= 0) return 0;
  long left = RemainingBytes(file);
  if (left >= 0 && static_cast<long long>(count) * 8 > left) return 1;
  list->values = MemAllocDoubles(static_cast<std::size_t>(count));
  if (!list->values) return 1;
  list->capacity = count;
  for (int i = 0; i < count; ++i) {
    std::uint8_t b[8];
    if (!qv::ReadFileBytes(file, b, 8)) return 1;
    list->values[i] = qv::ByteReader(b, 8).F64();
    // Counts only the values already read, so a block that ends early leaves no unread slot inside
    // the count.
    list->count = i + 1;
  }
  return 0;
}
