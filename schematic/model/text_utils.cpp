/*
 * Holds the editor's string tools: trimming and cutting in place, splitting into tokens, reading
 * lines, turning numbers into text and back, and 16-bit counted strings in files. Most work
 * directly in the caller's buffer and trust it to be large enough, since few are told its size.
 * Copies made by DuplicateString, heap tokens included, belong to the caller. The number
 * formatters build a std::string first and hand it over through CopyOut, which returns the length.
 */
#include "schematic/model/text_utils.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/byte_codec.h"
#include "common/memory.h"
#include "common/message_box.h"
#include "common/text_lines.h"

namespace {

// Longest text a 16-bit counted string can carry.
constexpr std::size_t kMaxCounted16 = 32767;

// Formats in the C locale into a string of any length.
std::string FormatC(const char* fmt, int precision, double value, const char* suffix) {
  return qv::FormatMessage(512, fmt, precision, value, suffix);
}

std::string FormatC(const char* fmt, int precision, double value) {
  return qv::FormatMessage(512, fmt, precision, value);
}

int CopyOut(const std::string& s, char* out) {
  std::memcpy(out, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}

int CutAt(char* text, char c) {
  char* p = std::strchr(text, c);
  if (!p) return -1;
  *p = '\0';
  return static_cast<int>(p - text);
}

bool WriteCounted(std::FILE* file, const char* text, std::size_t limit) {
  // A null text is written like an empty one, and the cut works on a view, so the caller's string
  // is not touched.
  std::string_view s = text ? std::string_view(text) : std::string_view();
  if (s.size() > limit) s = s.substr(0, limit);
  return qv::WriteCountedString16(file, s);
}

}  // namespace

int TrimFixedField(char* buffer, int width) {
  // Scans back from the end of the field: "AB  " with width 4 stops at the B, ends the text at
  // index 2 and returns 2. A field of blanks alone falls out of the loop and becomes empty.
  for (int i = width - 1; i >= 0; --i) {
    if (buffer[i] == '\0') return i;
    if (buffer[i] != ' ') {
      buffer[i + 1] = '\0';
      return i + 1;
    }
  }
  buffer[0] = '\0';
  return 0;
}

void DeleteLeadingChars(char* text, int n) {
  if (n <= 0 || !text[0]) return;
  std::size_t len = std::strlen(text);
  if (static_cast<std::size_t>(n) > len) return;
  // The ranges overlap, hence memmove, and the extra character carries the NUL along. With n equal
  // to the length only the NUL moves, which empties the text.
  std::memmove(text, text + n, len - static_cast<std::size_t>(n) + 1);
}

void SkipLeadingSpaceChars(char* text) {
  int n = 0;
  while (text[n] == ' ') ++n;
  DeleteLeadingChars(text, n);
}

int CutAtLineFeed(char* text) { return CutAt(text, '\n'); }

int CutAtCarriageReturn(char* text) { return CutAt(text, '\r'); }

void TrimTrailingSpaceChars(char* text) {
  std::size_t len = std::strlen(text);
  while (len > 0 && text[len - 1] == ' ') --len;
  text[len] = '\0';
}

void PadWithBlanks(char* text, int n) {
  if (n < 0) return;
  std::size_t len = std::strlen(text);
  if (len >= static_cast<std::size_t>(n)) return;
  std::memset(text + len, ' ', static_cast<std::size_t>(n) - len);
  text[n] = '\0';
}

void CopySubstring(char* dest, const char* source, int start, int end) {
  int out = 0;
  if (start < 0) start = 0;
  // Walk up to start without running past the source's end.
  int i = 0;
  while (i < start && source[i]) ++i;
  // False when the source ended before start, which leaves dest empty. Positions 1 to 3 of "ABCDE"
  // give "BCD", so dest needs end - start + 2 characters.
  if (i == start) {
    for (; i <= end && source[i]; ++i) dest[out++] = source[i];
  }
  dest[out] = '\0';
}

int ExtractInteger(const char* text, int* out) {
  *out = 0;
  if (!text) return 0;
  // Digits past the first 31 characters are not seen, and a number that crosses that limit is cut
  // there. "R12" gives 12, "A1B2" gives 1 and "-5" gives 5.
  char window[32];
  std::size_t n = 0;
  while (n < 31 && text[n]) {
    window[n] = text[n];
    ++n;
  }
  window[n] = '\0';
  const char* p = window;
  while (*p && (*p < '0' || *p > '9')) ++p;
  if (!*p) return 0;
  // A run of digits too long for an int saturates instead of wrapping.
  errno = 0;
  long long v = std::strtoll(p, nullptr, 10);
  if (errno == ERANGE || v > INT_MAX) v = INT_MAX;
  *out = static_cast<int>(v);
  return 1;
}

char* DuplicateString(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(qv::AllocateBlock(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

namespace {

// Shared by both slot layouts: slotAt(i) gives the caller's fixed buffer of
// slot i (width >= 1 only).
template <typename SlotAt>
int SplitInto(char* text, const char* delimiters, char** heapSlots, int width, int count, SlotAt slotAt) {
  // Every slot is cleared before the first early return, so FreeTokens can run over all count
  // slots however few were filled.
  if (width < 1 && heapSlots) {
    for (int i = 0; i < count; ++i) heapSlots[i] = nullptr;
  }
  if (!text || !delimiters) return 0;
  int stored = 0;
  char* save = nullptr;
  // strtok_r writes NULs into text, so the caller's string is broken up afterwards. Tokens beyond
  // count are dropped without notice.
  for (char* tok = strtok_r(text, delimiters, &save); tok && stored < count;
       tok = strtok_r(nullptr, delimiters, &save)) {
    if (width < 1) {
      if (!heapSlots) break;
      char* copy = DuplicateString(tok);
      // When the heap runs out the tokens stored so far are kept, and the returned count covers
      // just those.
      if (!copy) break;
      heapSlots[stored] = copy;
    } else {
      char* slot = slotAt(stored);
      std::size_t n = std::strlen(tok);
      // One character is kept for the NUL, so a width of 1 stores empty strings.
      if (n > static_cast<std::size_t>(width - 1)) n = static_cast<std::size_t>(width - 1);
      std::memcpy(slot, tok, n);
      slot[n] = '\0';
    }
    ++stored;
  }
  return stored;
}

}  // namespace

int SplitTokens(char* text, const char* delimiters, char** slots, int width, int count) {
  return SplitInto(text, delimiters, slots, width, count, [slots](int i) { return slots[i]; });
}

int SplitTokens(char* text, const char* delimiters, char* fixedSlots, int width, int count) {
  if (width < 1) return 0;  // a block of fixed slots cannot take heap copies
  return SplitInto(text, delimiters, nullptr, width, count, [fixedSlots, width](int i) {
    return fixedSlots + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
  });
}

int FreeTokens(char** slots, int count) {
  for (int i = 0; i < count; ++i) {
    // The slot is cleared after the free, so a second call on the same slots does no harm.
    std::free(slots[i]);
    slots[i] = nullptr;
  }
  return count;
}

int ReadTextLine(std::FILE* file, char* buffer, int size) {
  if (size < 1) return -1;
  buffer[0] = '\0';
  qv::SkipByteOrderMark(file);
  // A buffer of one character has room for the NUL alone; answering -1 keeps a caller that loops
  // until the end of the file from spinning on empty lines.
  if (size < 2 || !file || !std::fgets(buffer, size, file)) {
    buffer[0] = '\0';
    return -1;
  }
  // Files written on Windows end their lines with CR LF: drop the CR as a
  // text-mode read there would.
  int len = CutAtLineFeed(buffer);
  // No line feed means the last line of the file or one longer than the buffer; the rest of a long
  // line is returned by the next call.
  if (len < 0) len = static_cast<int>(std::strlen(buffer));
  if (len > 0 && buffer[len - 1] == '\r') buffer[--len] = '\0';
  TrimTrailingSpaceChars(buffer);
  return static_cast<int>(std::strlen(buffer));
}

int ParseSpiceNumberFloat(const char* text, float* out, bool useSuffix) {
  *out = 0.0f;
  char* copy = DuplicateString(text);
  if (!copy) return -1;
  SkipLeadingSpaceChars(copy);
  int count = -1;
  double value = 0.0;
  // The count stays -1 for "*", so the test below rejects it and *out keeps its 0.
  if (std::strcmp(copy, "*") != 0) count = ParseSpiceNumber(copy, &value, useSuffix);
  std::free(copy);
  if (count < 0) return -1;
  *out = static_cast<float>(value);
  return count;
}

int FormatEngineering(double value, int precision, char* out) {
  // The special values come first because the logarithm below is of no use for 0.
  if (value == UndefinedValue) return CopyOut("*", out);
  if (value == 0.0) return CopyOut("0", out);
  double magnitude = std::fabs(value);
  if (magnitude < 1e-300) return CopyOut("=0", out);

  int e = 0;
  if (std::isfinite(value)) {
    double l = std::log10(magnitude);
    // The division truncates toward zero, which suits values from 1 up: 1500 has logarithm 3.18,
    // so k is 1 and the result is "1.5K". Below 1 the exponent has to be rounded down instead,
    // which the next lines do: 0.5 moves from k = 0 to -1 and prints as "500m", while 5e-5 first
    // gets e = -3, then -6, and prints as "50u".
    int k = static_cast<int>(l / 3.0);
    if (l < 0 && k == 0) k = -1;
    e = 3 * k;
    if (e < 0 && l < e) e -= 3;
  }
  const char* suffix = nullptr;
  switch (e) {
    case -15: suffix = "f"; break;
    case -12: suffix = "p"; break;
    case -9: suffix = "n"; break;
    case -6: suffix = "u"; break;
    case -3: suffix = "m"; break;
    case 3: suffix = "K"; break;
    case 6: suffix = "MEG"; break;
    case 9: suffix = "G"; break;
    case 12: suffix = "T"; break;
    // Exponent 0 and those beyond the suffixes print as plain %G without scaling, so 50 stays
    // "50".
    default: break;
  }
  // A negative precision through "*" means the default of %G.
  if (suffix) return CopyOut(FormatC("%-.*G%s", precision, value / std::pow(10.0, e), suffix), out);
  return CopyOut(FormatC("%-.*G", precision, value), out);
}

int FormatFixedWidthNumber(double value, char* out, int precision, int width) {
  if (width < 0) width = 0;
  double magnitude = std::fabs(value);
  const char* fmt = (magnitude > 0 && magnitude < 0.01) ? "%-.*E" : "%-.*G";
  int p = precision;
  std::string text = FormatC(fmt, p, value);
  // Only exponent forms gain from a lower precision here. 1.23456789e-5 at precision 6 gives
  // "1.234568E-05", 12 characters; for width 8 the excess is 4, so precision 2 gives "1.23E-05",
  // which fits.
  while (text.size() > static_cast<std::size_t>(width) && text.find('E') != std::string::npos && p > 0) {
    int excess = static_cast<int>(text.size()) - width;
    int next = precision - excess;
    if (next < 0) next = 0;
    // Each round must give up at least one digit, or a text that shrank
    // below the excess would bring the precision back and loop for ever.
    if (next >= p) next = p - 1;
    p = next;
    text = FormatC(fmt, p, value);
  }
  // The last resort cuts characters off the end, so a text without an exponent can lose
  // leading-value digits and an exponent form part of its exponent.
  if (text.size() > static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width));
  return CopyOut(text, out);
}

int ReadCountedString16(std::FILE* file, char* buffer, int capacity) {
  buffer[0] = '\0';
  if (capacity < 0) capacity = 0;
  qv::CountedString cs = qv::ReadCountedString16(file, static_cast<std::size_t>(capacity));
  switch (cs.result) {
    case qv::CountedStringResult::ReadError:
      return -1;
    case qv::CountedStringResult::Empty:
      return cs.length;
    // Answers 0 as for an empty string, so the return value alone does not tell a caller that text
    // was left unread.
    case qv::CountedStringResult::TooLong:
      return 0;
    case qv::CountedStringResult::Ok:
      break;
  }
  std::memcpy(buffer, cs.text.c_str(), cs.text.size() + 1);
  return cs.length;
}

int WriteCountedString16(std::FILE* file, const char* text) {
  // A longer text would store a negative length and make the rest of the
  // file unreadable.
  return WriteCounted(file, text, kMaxCounted16) ? 1 : 0;
}

int WriteCountedString16Max(std::FILE* file, const char* text, int max) {
  std::size_t limit = kMaxCounted16;
  // A text of exactly max characters is stored whole, a longer one loses an extra character: with
  // max 10, 10 characters stay 10 but 12 become 9. A negative max leaves just the 16-bit limit.
  if (text && max >= 0 && std::strlen(text) > static_cast<std::size_t>(max)) {
    limit = max > 0 ? static_cast<std::size_t>(max - 1) : 0;
  }
  return WriteCounted(file, text, limit) ? 1 : 0;
}
