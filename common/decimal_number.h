// Decimal numbers as engines write them ("-2.435968819023094e-04"),
// converted to the double std::from_chars gives, faster than it for the
// common case: up to 19 digits whose value m, without trailing zeros, is at
// most 2^53, and a power of ten 10^k within 1e22 either way. m and 10^k are
// then exact doubles, and m * 10^k or m / 10^k is one correctly rounded
// operation on them (the fast path of exact decimal conversion): the double
// from_chars rounds to. Any other text is left to from_chars.
#pragma once

#include <cstdint>
#include <cstring>

namespace qv {

namespace decimal_detail {

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the eight bytes at p are all decimal digits, and their value.
inline bool EightDigits(const char* p, std::uint64_t* value) {
  std::uint64_t bytes;
  std::memcpy(&bytes, p, 8);
  if (((bytes & 0xF0F0F0F0F0F0F0F0u) | (((bytes + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) !=
      0x3333333333333333u) {
    return false;
  }
  // Little-endian: the first digit in the lowest byte.
  bytes = (bytes & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
  bytes = (bytes & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
  *value = (bytes & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32;
  return true;
}

inline constexpr std::uint64_t kIntegerPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The value of the digits that begin the eight bytes at p, and their count
// (0 to 8): the rest of a fraction after its first eight digits in one go,
// without a test and a branch for each digit.
inline int LeadingDigits(const char* p, std::uint64_t* value) {
  std::uint64_t bytes;
  std::memcpy(&bytes, p, 8);
  // A byte's bits are set where it is no digit. A carry out of a byte of
  // 0xFA or more reaches only the bytes after it, past the first non-digit.
  const std::uint64_t other = ((bytes & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
                              (((bytes + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u);
  const int count = other == 0 ? 8 : __builtin_ctzll(other) / 8;
  *value = 0;
  if (count == 0) return 0;
  // Little-endian: the first digit in the lowest byte. The digits are moved
  // to the top bytes; the bytes shifted in are zeros, leading ones.
  bytes = (bytes << (8 * (8 - count))) & 0x0F0F0F0F0F0F0F0Fu;
  bytes = bytes * 2561 >> 8;
  bytes = (bytes & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
  *value = (bytes & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32;
  return count;
}

}  // namespace decimal_detail

// The number at the start of text[p, end): -?D+(.D+)?([eE][+-]?D{1,4})? as
// std::from_chars reads it (chars_format::general). Where it ends, with
// *value set; null, *value untouched, when the number is not one that this
// conversion takes (from_chars then reads it, as it reads anything).
inline const char* ParseDecimalNumber(const char* p, const char* end, double* value) {
  using namespace decimal_detail;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Digits past 19 may wrap the count around: such a number is not taken.
  std::uint64_t m = 0;
  const char* first = p;
  while (p != end && IsDigit(*p)) m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
  if (p == first) return nullptr;
  std::ptrdiff_t digits = p - first;
  int exponent = 0;
  if (p != end && *p == '.') {
    const char* fraction = ++p;
    std::uint64_t eight;
    if (end - p >= 8 && EightDigits(p, &eight)) {
      m = m * 100000000u + eight;
      p += 8;
      std::uint64_t more;
      if (end - p >= 8) {
        const int count = LeadingDigits(p, &more);
        m = m * kIntegerPowersOfTen[count] + more;
        p += count;
      }
    }
    while (p != end && IsDigit(*p)) m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
    if (p == fraction) return nullptr;
    digits += p - fraction;
    exponent = -static_cast<int>(p - fraction);
  }
  if (digits > 19) return nullptr;
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool down = q != end && *q == '-';
    if (q != end && (*q == '-' || *q == '+')) ++q;
    const char* power = q;
    int e = 0;
    while (q != end && IsDigit(*q) && q - power < 4) e = e * 10 + (*q++ - '0');
    if (q == power || (q != end && IsDigit(*q))) return nullptr;
    exponent += down ? -e : e;
    p = q;
  }
  double v = 0;
  if (m != 0) {
    // Trailing zeros of the digits go to the power where it is out of reach.
    constexpr std::uint64_t kExact = std::uint64_t(1) << 53;
    while ((m > kExact || exponent < -22) && m % 10 == 0) {
      m /= 10;
      ++exponent;
    }
    if (m > kExact || exponent < -22 || exponent > 22) return nullptr;
    v = static_cast<double>(m);
    if (exponent < 0) v /= kPowersOfTen[-exponent];
    else v *= kPowersOfTen[exponent];
  }
  *value = negative ? -v : v;
  return p;
}

}  // namespace qv
