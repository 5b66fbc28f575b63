// Numbers in files are written and read in the C locale.
//
// Netlists, raw files, listings and QUORVANE.INI are shared between
// programs and machines, so a user whose locale writes "1,5" must still
// produce and accept "1.5". Nothing here looks at the process locale.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include <locale.h>

namespace qv {

// The C locale object (created once, never freed).
locale_t CLocale();

// Makes the C locale current for this thread for the scope's lifetime, for
// code that must call locale-dependent C functions.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

// printf "%.*g": precision significant digits (0 counts as 1).
std::string FormatDouble(double value, int precision = 6);
// printf "%.*f".
std::string FormatFixed(double value, int decimals);
std::string FormatInt(long long value);
// printf into a string of any length in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, std::va_list args);

// strtod in the C locale: leading blanks, a sign, decimal or hex digits,
// an exponent, "inf" and "nan". used (when given) receives the number of
// characters taken, 0 when there is no number (the result is then 0).
double StrToD(std::string_view text, std::size_t* used = nullptr);
// atof: the number at the start of text, 0 when there is none.
inline double AtoF(std::string_view text) { return StrToD(text); }
// The whole text is one number (blanks around it allowed); value unchanged
// when not.
bool ParseDouble(std::string_view text, double& value);

// strtoll in the C locale (leading blanks, a sign, digits of base).
long long StrToLL(std::string_view text, std::size_t* used = nullptr, int base = 10);
// atoi: leading digits after blanks and a sign; 0 when there are none; the
// result saturates at the int range.
int AtoI(std::string_view text);
// The whole text is one decimal int (blanks around it allowed, in range);
// value unchanged when not.
bool ParseInt(std::string_view text, int& value);

}  // namespace qv
