#include "common/checked_number.h"

#include <cmath>
#include <limits>

namespace qv {
namespace {

template <typename Int>
Int Held(double whole, Int fallback) {
  if (std::isnan(whole)) return fallback;
  // Both limits are exact in a double for int; for a 64-bit long the upper
  // one rounds up to 2^63, which is out of range, hence the >=.
  constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
  if (whole <= low) return std::numeric_limits<Int>::min();
  if (whole >= high) return std::numeric_limits<Int>::max();
  return static_cast<Int>(whole);
}

}  // namespace

int CheckedInt(double value, int fallback) { return Held<int>(std::trunc(value), fallback); }
int CheckedRound(double value, int fallback) { return Held<int>(std::round(value), fallback); }
long CheckedLong(double value, long fallback) { return Held<long>(std::trunc(value), fallback); }
long CheckedRoundLong(double value, long fallback) { return Held<long>(std::round(value), fallback); }

}  // namespace qv
