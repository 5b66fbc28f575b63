#include "common/spice_number.h"

#include "common/c_locale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace qv {
namespace {

// The run of a number can be longer than any double needs; the rest is
// not converted.
constexpr int kMaxNumberChars = 64;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E'; }

bool EndsNumber(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Upper-cases ASCII letters only, so the user's locale cannot change a
// suffix letter.
void UpperCaseAscii(char* s) {
  for (; *s; ++s) {
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
  }
}

void RemoveLeadingBlanks(char* s) {
  std::size_t n = 0;
  while (s[n] == ' ') ++n;
  if (n) std::memmove(s, s + n, std::strlen(s + n) + 1);
}

// Whether the first occurrence of word in text starts at pos.
bool FirstOccurrenceAt(const char* text, const char* word, const char* pos) {
  return std::strstr(text, word) == pos;
}

}  // namespace

double StringToDoubleC(const char* text, int* used) {
  char* end = nullptr;
  double v = CLocale() ? strtod_l(text, &end, CLocale()) : std::strtod(text, &end);
  if (used) *used = static_cast<int>(end - text);
  return v;
}

int ParseSpiceNumber(char* text, double* out, bool useSuffix) {
  *out = 0.0;
  if (!text) return -1;
  RemoveLeadingBlanks(text);
  if (std::strcmp(text, "*") == 0) {
    *out = kUndefinedValue;
    return 1;
  }
  UpperCaseAscii(text);

  int len = 0;
  while (IsNumberChar(text[len])) ++len;
  while (len > 0 && !EndsNumber(text[len - 1])) --len;
  if (len == 0) return -1;
  if (len > kMaxNumberChars) len = kMaxNumberChars;

  char number[kMaxNumberChars + 1];
  std::memcpy(number, text, static_cast<std::size_t>(len));
  number[len] = '\0';
  int converted = 0;
  double value = StringToDoubleC(number, &converted);
  // A run such as "E5" or "-." holds no digit that converts: it is no number,
  // not a zero.
  // A number too large for a double ("1e400") is no number either: no
  // field takes infinity, and a netlist would carry "INF" to the engine.
  if (converted == 0 || !std::isfinite(value)) return -1;

  int count = len;
  const char* next = text + len;
  if (value != 0.0 && useSuffix && *next) {
    double factor = 1.0;
    int used = 1;
    if (*next == 'M' && FirstOccurrenceAt(text, "MEG", next)) {
      factor = 1e6;
      used = 3;
    } else if (*next == 'M' && FirstOccurrenceAt(text, "MIL", next)) {
      factor = 25.4e-6;
      used = 3;
    } else {
      switch (*next) {
        case 'T': factor = 1e12; break;
        case 'G': factor = 1e9; break;
        case 'K': factor = 1e3; break;
        case 'M': factor = 1e-3; break;
        case 'U': factor = 1e-6; break;
        case 'N': factor = 1e-9; break;
        case 'P': factor = 1e-12; break;
        case 'F': factor = 1e-15; break;
        case '%': factor = 0.01; break;
        default: used = 0; break;
      }
    }
    value *= factor;
    count += used;
    if (!std::isfinite(value)) return -1;
  }
  *out = value;
  return count;
}

}  // namespace qv
