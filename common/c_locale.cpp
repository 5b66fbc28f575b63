/*
 * Formats and parses numbers with a decimal point whatever locale the user has set. Some functions
 * use to_chars and from_chars, which ignore locales; the others pass CLocale() to the _l functions
 * of the C library or hold a CLocaleScope around vsnprintf.
 */
#include "common/c_locale.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/ascii_text.h"

namespace qv {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// uselocale changes only the calling thread and returns what was current, so scopes can nest and
// must end on the thread that made them.
CLocaleScope::CLocaleScope() : previous_(uselocale(CLocale())) {}
CLocaleScope::~CLocaleScope() { uselocale(previous_); }

std::string FormatDouble(double value, int precision) {
  if (precision < 1) precision = 1;
  char buffer[400];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  // A precision too large for the buffer ends here and takes the printf route, which has no length
  // limit.
  if (r.ec != std::errc()) return FormatC("%.*g", precision, value);
  return std::string(buffer, r.ptr);
}

std::string FormatFixed(double value, int decimals) {
  // printf takes a negative precision as none given and would write 6 decimals.
  if (decimals < 0) decimals = 0;
  return FormatC("%.*f", decimals, value);
}

std::string FormatInt(long long value) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string FormatCV(const char* format, std::va_list args) {
  CLocaleScope scope;
  char small[256];
  std::va_list copy;
  // The first vsnprintf uses up its argument list, so it gets a copy and args stays fresh for a
  // second pass. A result of 255 characters still fits small; 256 needs big.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::vector<char> big(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), static_cast<std::size_t>(n));
}

std::string FormatC(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string s = FormatCV(format, args);
  va_end(args);
  return s;
}

double StrToD(std::string_view text, std::size_t* used) {
  const std::string copy(text);  // strtod needs a terminated string
  char* end = nullptr;
  double v = strtod_l(copy.c_str(), &end, CLocale());
  std::size_t n = static_cast<std::size_t>(end - copy.c_str());
  if (used) *used = n;
  return n == 0 ? 0.0 : v;
}

bool ParseDouble(std::string_view text, double& value) {
  std::string_view t = TrimSpace(text);
  if (t.empty()) return false;
  std::size_t used = 0;
  double v = StrToD(t, &used);
  // Refuses trailing text: "1,5" stops after 1 of its 3 characters.
  if (used != t.size()) return false;
  value = v;
  return true;
}

long long StrToLL(std::string_view text, std::size_t* used, int base) {
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  long long v = strtoll_l(copy.c_str(), &end, base, CLocale());
  std::size_t n = static_cast<std::size_t>(end - copy.c_str());
  if (used) *used = n;
  return n == 0 ? 0 : v;
}

int AtoI(std::string_view text) {
  std::size_t used = 0;
  long long v = StrToLL(text, &used, 10);
  // strtoll already saturates at the long long limits, so an even longer number still ends up on
  // the right side here.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool ParseInt(std::string_view text, int& value) {
  std::string_view t = TrimSpace(text);
  // from_chars does not accept a plus sign, so it is removed first; without the second test "+-5"
  // would then be read as -5.
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return false;
  }
  if (t.empty()) return false;
  int v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

}  // namespace qv
