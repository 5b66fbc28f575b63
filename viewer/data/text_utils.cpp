/*
 * Reads lines, splits them into fields and edits text in place for the viewer's readers. The
 * string form of ReadTextLine wraps the buffer form, which leaves the trimming to TidyLine. The
 * editing functions find a position, shift the tail together with its NUL by memmove, because
 * source and target overlap, and then write any new characters into the gap. Tokens split into
 * allocated copies belong to the caller until FreeTokens.
 */
#include "viewer/data/text_utils.h"

#include <cstring>

#include "common/text_lines.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/viewer_memory.h"

namespace qv::viewer {
namespace {

// Removes the line end, also the CR of a file written on Windows, and the
// trailing blanks.
int TidyLine(char* buffer) {
  // A line of blanks alone comes out with length 0, which callers must tell from the -1 of the
  // end.
  std::size_t n = std::strlen(buffer);
  while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r' || IsBlank(buffer[n - 1]))) --n;
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

int ReadTextLine(std::FILE* stream, char* buffer, int size) {
  if (size <= 0) return -1;
  buffer[0] = '\0';
  qv::SkipByteOrderMark(stream);
  // A load the user stopped reads as if its file ended here.
  if (!stream || LoadStopAsked() || !std::fgets(buffer, size, stream)) {
    // A failed fgets can leave anything in the buffer, so it is emptied again.
    buffer[0] = '\0';
    return -1;
  }
  return TidyLine(buffer);
}

int ReadTextLine(std::FILE* stream, std::string* line, int size) {
  if (size <= 0) return -1;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  int n = ReadTextLine(stream, buffer.data(), size);
  // At the end of the file the line is emptied as well, so no text of the previous line remains.
  line->assign(n > 0 ? buffer.data() : "");
  return n;
}

// Needs a width of at least 1 and room for max * width bytes. With width 4, "voltage" is stored as
// "vol", and the third token starts at byte 8.
int SplitTokens(char* text, const char* delimiters, char* slots, int width, int max) {
  int n = 0;
  char* save = nullptr;
  for (char* t = strtok_r(text, delimiters, &save); t && n < max; t = strtok_r(nullptr, delimiters, &save)) {
    char* slot = slots + static_cast<std::size_t>(n) * static_cast<std::size_t>(width);
    std::size_t len = std::strlen(t);
    if (len > static_cast<std::size_t>(width - 1)) len = static_cast<std::size_t>(width - 1);
    std::memcpy(slot, t, len);
    slot[len] = '\0';
    ++n;
  }
  return n;
}

int SplitTokens(char* text, const char* delimiters, char** slots, int max) {
  int n = 0;
  char* save = nullptr;
  for (char* t = strtok_r(text, delimiters, &save); t && n < max; t = strtok_r(nullptr, delimiters, &save)) {
    // A copy that could not be allocated leaves a null slot that still counts as a token.
    slots[n++] = DuplicateString(t);
  }
  return n;
}

void FreeTokens(char** slots, int n) {
  for (int i = 0; i < n; ++i) {
    MemFree(slots[i]);
    slots[i] = nullptr;
  }
}

// The input is not changed, and no field is ever empty: "1,,3" split at commas gives two fields,
// not three, so a missing value moves the later ones forward.
std::vector<std::string> SplitFields(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < text.size()) {
    i = text.find_first_not_of(delimiters, i);
    if (i == std::string_view::npos) break;
    std::size_t end = text.find_first_of(delimiters, i);
    if (end == std::string_view::npos) end = text.size();
    fields.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return fields;
}

// With width 8, "AB" and six blanks gives "AB" and 2. A full field "ABCDEFGH" gives "ABCDEFG" and
// 7, because the NUL needs the last byte.
int TrimFixedField(char* buffer, int width) {
  if (width <= 0) return 0;
  int i = width - 1;
  auto pad = [](char c) { return c == ' ' || c == '\0'; };
  if (!pad(buffer[i])) {
    buffer[i] = '\0';
    return i;
  }
  while (i > 0 && pad(buffer[i - 1])) --i;
  buffer[i] = '\0';
  // A NUL inside the field ends the text there.
  return static_cast<int>(std::strlen(buffer));
}

void DeleteLeadingChars(char* text, int n) {
  if (n <= 0) return;
  std::size_t len = std::strlen(text);
  if (len < static_cast<std::size_t>(n)) return;
  // The extra 1 moves the NUL along; when n equals the length, only the NUL moves and the text
  // becomes empty.
  std::memmove(text, text + n, len - static_cast<std::size_t>(n) + 1);
}

void SkipLeadingBlanks(char* text) {
  // The scan has no bound of its own and relies on IsBlank being false for the NUL.
  int n = 0;
  while (IsBlank(text[n])) ++n;
  DeleteLeadingChars(text, n);
}

void TrimTrailingBlanks(char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0 && IsBlank(text[n - 1])) --n;
  text[n] = '\0';
}

int CutAtLineFeed(char* text) {
  char* p = std::strchr(text, '\n');
  if (!p) return -1;
  *p = '\0';
  return static_cast<int>(p - text);
}

int CutAtCarriageReturn(char* text) {
  char* p = std::strchr(text, '\r');
  if (!p) return -1;
  *p = '\0';
  return static_cast<int>(p - text);
}

// Positions 2 to 4 of "voltage" give "lta". The buffer must not point into text, because it is
// emptied before text is measured.
void CopySubstring(char* buffer, const char* text, int first, int last) {
  buffer[0] = '\0';
  if (first < 0 || last < first) return;
  std::size_t len = std::strlen(text);
  if (static_cast<std::size_t>(first) >= len) return;
  std::size_t end = static_cast<std::size_t>(last) + 1;
  if (end > len) end = len;
  std::size_t n = end - static_cast<std::size_t>(first);
  std::memmove(buffer, text + first, n);
  buffer[n] = '\0';
}

char* FindSubstring(const char* pattern, char* text) { return std::strstr(text, pattern); }

// Removes the first occurrence and leaves later ones.
void RemoveSubstring(const char* pattern, char* text) {
  char* p = std::strstr(text, pattern);
  if (!p) return;
  std::size_t n = std::strlen(pattern);
  std::memmove(p, p + n, std::strlen(p + n) + 1);
}

// A position outside the text is moved to its nearest end. Inserting "b" at 1 in "ac" first moves
// "c" and the NUL up by one, then fills the gap. The buffer needs room for both lengths plus the
// NUL, and piece must not lie inside it.
void InsertSubstring(const char* piece, char* text, int position) {
  std::size_t len = std::strlen(text);
  std::size_t pos = position < 0 ? 0 : static_cast<std::size_t>(position);
  if (pos > len) pos = len;
  std::size_t n = std::strlen(piece);
  std::memmove(text + pos + n, text + pos, len - pos + 1);
  std::memcpy(text + pos, piece, n);
}

char* ReplaceSubstring(char* text, const char* oldText, const char* newText) {
  char* p = std::strstr(text, oldText);
  if (!p) return nullptr;
  std::size_t oldLen = std::strlen(oldText);
  std::size_t newLen = std::strlen(newText);
  // The tail moves before the new text is copied; the other way round, a longer newText would
  // overwrite the start of the tail.
  std::memmove(p + newLen, p + oldLen, std::strlen(p + oldLen) + 1);
  std::memcpy(p, newText, newLen);
  return p;
}

int TabsToBlanks(char* text) {
  int n = 0;
  for (char* p = text; *p; ++p) {
    if (*p == '\t') {
      *p = ' ';
      ++n;
    }
  }
  return n;
}

// Also returns null when MemAlloc gives no memory, so callers must check the result even for text
// that is not null.
char* DuplicateString(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(MemAlloc(n, 0));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

}  // namespace qv::viewer
