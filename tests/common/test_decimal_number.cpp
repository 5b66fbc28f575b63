#include "common/decimal_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

namespace {

// The conversion must give what std::from_chars gives, to the bit and to
// the character, wherever it takes a number. Digits follow the text, so
// that a read of eight bytes at once that looked past its end would show.
struct Outcome {
  bool taken = false;
  std::uint64_t bits = 0;
  std::size_t length = 0;
};

Outcome Fast(const std::string& text) {
  const std::string padded = text + "99999999";
  double value = 12345;
  const char* end = qv::ParseDecimalNumber(padded.data(), padded.data() + text.size(), &value);
  Outcome o;
  if (!end) return o;
  o.taken = true;
  std::memcpy(&o.bits, &value, sizeof value);
  o.length = static_cast<std::size_t>(end - padded.data());
  return o;
}

void ExpectAsFromChars(const std::string& text) {
  const Outcome fast = Fast(text);
  if (!fast.taken) return;
  double value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  ASSERT_EQ(r.ec, std::errc()) << text;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof value);
  EXPECT_EQ(fast.bits, bits) << text;
  EXPECT_EQ(fast.length, static_cast<std::size_t>(r.ptr - text.data())) << text;
}

TEST(DecimalNumber, ReadsAsFromCharsOrLeavesItToIt) {
  struct Case {
    const char* text;
    bool taken;
  };
  const Case cases[] = {
      {"-2.435968819023094e-04", true},
      {"4.000000000000000e-09", true},  // trailing zeros bring the power within reach
      {"2.000000000011308e-03", true},
      {"0.000000000000000e+00", true},
      {"-0.000000000000000e+00", true},  // negative zero
      {"0e-400", true},
      {"9.999999999999999e-01", false},   // 16 digits above 2^53
      {"-4.898587196589413e-16", false},  // a power beyond 1e22 after its digits
      {"9007199254740992", true},         // 2^53
      {"9007199254740993", false},
      {"1e22", true},
      {"1e23", false},
      {"123", true},
      {"1.5,2", true},
      {"7.5E-3", true},
      {"1.5e", false},
      {"1.5e+", false},
      {"1.", false},
      {".5", false},
      {"-", false},
      {"", false},
      {"+1", false},
      {"inf", false},
      {"-nan", false},
      {"0x1p3", true},  // as from_chars: the 0 only
      {"1e00022", false},
      {"0e99999", false},
      {"12345678901234567890", false},  // more digits than a 64-bit count holds
      {"1234567890123456789", false},   // above 2^53
      {"0000000000000000001.5", false},  // leading zeros count as digits
      {"000000000000000001.5", true},
      {"1.00000000000000000000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Fast(c.text).taken, c.taken);
    ExpectAsFromChars(c.text);
  }
}

// The digits after a fraction's first eight are taken in one read of eight
// bytes: every count of them, ended by each kind of text that may follow.
TEST(DecimalNumber, EveryFractionLengthEndsWhereItsDigitsEnd) {
  for (int length = 1; length <= 20; ++length) {
    std::string fraction;
    for (int d = 0; d < length; ++d) fraction += static_cast<char>('1' + (d * 7) % 9);
    for (const char* after : {"", "e-04", ",5", " 7", "\t", "\n", "x", ":", "/", "\xff\xfa"}) {
      const std::string text = "3." + fraction + after;
      SCOPED_TRACE(text);
      const Outcome fast = Fast(text);
      EXPECT_EQ(fast.taken, length <= 15) << text;
      ExpectAsFromChars(text);
    }
  }
}

TEST(DecimalNumber, RandomNumbersInEveryEngineFormat) {
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> exponent(-30, 30);
  const char* formats[] = {"%.15e", "%.17g", "%.3e", "%g", "%.0f", "%.6f", "%.15E", "%.12g"};
  char text[400];
  int taken = 0;
  int engineFormat = 0;
  for (int i = 0; i < 400000; ++i) {
    double v = std::pow(10.0, exponent(random)) * (random() % 2 ? -1 : 1);
    if (i % 7 == 0) {
      const std::uint64_t bits = random();
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) continue;
    }
    const char* format = formats[i % std::size(formats)];
    std::snprintf(text, sizeof text, format, v);
    ExpectAsFromChars(text);
    if (format == formats[0] && std::fabs(v) >= 1e-7 && std::fabs(v) < 1e7) {
      ++engineFormat;
      taken += Fast(text).taken;
    }
    // Digit strings of any length, with and without a point and a power.
    std::string digits = std::to_string(random() % 100000000000ull) + std::to_string(random() % 1000);
    if (i % 3 == 0) digits.insert(digits.size() / 2, ".");
    if (i % 5 == 0) digits += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    ExpectAsFromChars(digits);
    if (HasFailure()) return;
  }
  // Most of what the engine writes takes the fast way.
  EXPECT_GT(taken, engineFormat * 3 / 4);
}

}  // namespace
