/*
 * Converts text between UTF-8 and two single-byte code pages, one character at a time by way of
 * its Unicode code point. DecodeUtf8 is the one place where UTF-8 is read, so the validity check
 * and the conversions to bytes agree on what is malformed. For text files, the answer of
 * DetectTextEncoding is meant to be passed to TextBytesToUtf8 on loading and to Utf8ToTextBytes on
 * saving.
 */
#include "docbrowser/text_codepages.h"

namespace qv::docbrowser {
namespace {

// Upper halves of the two code pages.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// 0x80 to 0x9F; the rest of the upper half is Latin-1. Unassigned bytes map
// to themselves, as Windows does.
constexpr char16_t kCp1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past the Unicode range have no UTF-8 form; replacing them keeps the
  // appended bytes valid.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example, U+20AC is split into 0x2, 0x02 and 0x2C and becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The caller must make sure that pos is inside text, as the first byte is read unchecked. Each
// path advances pos by at least one, which is what ends the callers' loops.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra = 0;
  char32_t cp = 0;
  // The high bits of the lead byte tell how many continuation bytes follow; the low bits start the
  // value.
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The sequence is cut off by the end of the text. Skipping only the lead byte lets the bytes
  // after it be judged on their own.
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char n = static_cast<unsigned char>(text[pos + i]);
    // The offending byte is not consumed: C3 41 gives U+FFFD and then the letter A.
    if ((n & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  // The smallest value that needs each length. It rejects overlong forms such as C0 80, which
  // decodes to 0 although two bytes must hold at least 0x80.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Plain ASCII runs dominate listings: skip them without decoding.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t before = pos;
    if (DecodeUtf8(text, pos) == 0xFFFD) {
      // A genuine U+FFFD is three bytes long; a malformed byte advances one.
      if (pos - before != 3) return false;
    }
  }
  return true;
}

char32_t Cp437ToUnicode(unsigned char c) { return c < 0x80 ? c : kCp437High[c - 0x80]; }

char32_t Cp1252ToUnicode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kCp1252C1[c - 0x80];
  return c;
}

// Searches the table backwards from character to byte; ASCII, control characters included, stands
// for itself.
int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i) {
    if (kCp437High[i] == cp) return 0x80 + i;
  }
  return -1;
}

int UnicodeToCp1252(char32_t cp) {
  // U+0080 to U+009F are deliberately not passed through here, since most of those bytes mean
  // something else: U+0080 itself gives -1, while U+0081 is found in the table and returns to byte
  // 0x81.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252C1[i] == cp) return 0x80 + i;
  }
  return -1;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a first guess, as characters from 0x80 up take two or three bytes.
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Malformed input ends as '?' too, because U+FFFD has no byte in the page.
    int b = UnicodeToCp437(DecodeUtf8(text, pos));
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
  // Input shorter than the mark simply fails to match. Empty and pure ASCII input count as UTF-8.
  const bool mark = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
  if (mark) bytes.remove_prefix(kUtf8Mark.size());
  // If the rest is not valid UTF-8, the mark does not count either, and its bytes are later
  // converted as ordinary characters.
  if (!IsValidUtf8(bytes)) return TextEncoding::kCp1252;
  return mark ? TextEncoding::kUtf8WithMark : TextEncoding::kUtf8;
}

std::string TextBytesToUtf8(std::string bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp1252: return Cp1252ToUtf8(bytes);
    // Erases the first three bytes without looking at them, so the encoding must come from
    // detecting these same bytes.
    case TextEncoding::kUtf8WithMark: bytes.erase(0, kUtf8Mark.size()); return bytes;
    case TextEncoding::kUtf8: break;
  }
  return bytes;
}

std::string Utf8ToTextBytes(std::string text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8WithMark) return std::string(kUtf8Mark) + text;
  if (encoding != TextEncoding::kCp1252) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const int b = UnicodeToCp1252(DecodeUtf8(text, pos));
    // One unmappable character discards what was converted so far, so the result is never a
    // mixture of encodings.
    if (b < 0) return text;
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace qv::docbrowser
