#include "viewer/data/engineering_format.h"

#include <cmath>

#include "common/message_box.h"

namespace qv::viewer {
namespace {

const char* SuffixOf(int exponent) {
  switch (exponent) {
    case -15: return "f";
    case -12: return "p";
    case -9: return "n";
    case -6: return "u";
    case -3: return "m";
    case 3: return "K";
    case 6: return "E6";
    case 9: return "E9";
    case 12: return "E12";
    default: return nullptr;
  }
}

std::string General(double value, int digits, const char* suffix) {
  // FormatMessage formats in the C locale whatever the user's locale is.
  if (digits < 0) return FormatMessage(64, "%-G%s", value, suffix);
  return FormatMessage(64, "%-.*G%s", digits, value, suffix);
}

}  // namespace

std::string FormatEngineering(double value, int digits) {
  double magnitude = std::fabs(value);
  if (magnitude == kUnsetValue) return "*";
  if (value == 0) return "0";
  if (magnitude < 1e-300) return "=0";
  if (!std::isfinite(value)) return General(value, digits, "");
  int exponent = static_cast<int>(std::floor(std::log10(magnitude) / 3.0)) * 3;
  // log10 of a power of ten that has no exact double (1e-9) can land a hair
  // beside the integer; the scaled mantissa must lie in [1, 1000).
  double scaled = magnitude / std::pow(10.0, exponent);
  if (scaled >= 1000.0) exponent += 3;
  else if (scaled < 1.0) exponent -= 3;
  const char* suffix = SuffixOf(exponent);
  if (!suffix) return General(value, digits, "");
  return General(value / std::pow(10.0, exponent), digits, suffix);
}

}  // namespace qv::viewer
