#include "viewer/data/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/memory.h"
#include "common/message_box.h"

namespace qv::viewer {
namespace {

// The spectrum of real samples by its definition, in long double, for the
// bins asked for.
std::vector<std::complex<long double>> DirectDft(const std::vector<double>& x, const std::vector<std::size_t>& bins) {
  const std::size_t n = x.size();
  std::vector<std::complex<long double>> roots(n);
  for (std::size_t j = 0; j < n; ++j) {
    const long double a =
        -2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j) / static_cast<long double>(n);
    roots[j] = {std::cos(a), std::sin(a)};
  }
  std::vector<std::complex<long double>> out;
  for (std::size_t k : bins) {
    std::complex<long double> sum = 0;
    for (std::size_t m = 0; m < n; ++m) sum += static_cast<long double>(x[m]) * roots[(k * m) % n];
    out.push_back(sum);
  }
  return out;
}

TEST(Fft, AgreesWithDirectDftOnRandomData) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  // Up to 4096 points every bin is checked; the large sizes (beyond the
  // cache-blocked stages, with an odd and an even number of stages) on a
  // spread of bins, as the direct sum is O(n^2).
  for (long n : {2L, 4L, 8L, 64L, 1024L, 2048L, 4096L, 1L << 15, 1L << 16}) {
    std::vector<double> x(static_cast<std::size_t>(n));
    for (double& v : x) v = dist(rng);
    std::vector<std::size_t> bins;
    const long step = n <= 4096 ? 1 : 997;
    for (long k = 0; k < n / 2; k += step) bins.push_back(static_cast<std::size_t>(k));
    bins.push_back(static_cast<std::size_t>(n / 2 - 1));
    bins.push_back(static_cast<std::size_t>(n / 2));
    const auto expected = DirectDft(x, bins);
    std::vector<double> re(n / 2), im(n / 2);
    ASSERT_EQ(FftReal(x.data(), n, re.data(), im.data()), 1);
    const double tol = 1e-14 * std::sqrt(static_cast<double>(n)) * std::log2(2.0 * n);
    for (std::size_t i = 0; i < bins.size(); ++i) {
      const std::size_t k = bins[i];
      if (k == static_cast<std::size_t>(n / 2)) {
        // X(n/2) is real and stands in im[0].
        ASSERT_NEAR(im[0], static_cast<double>(expected[i].real()), tol) << "n=" << n << " X(n/2)";
        ASSERT_NEAR(0.0, static_cast<double>(expected[i].imag()), tol) << "n=" << n << " X(n/2)";
        continue;
      }
      ASSERT_NEAR(re[k], static_cast<double>(expected[i].real()), tol) << "n=" << n << " k=" << k;
      if (k > 0) {
        ASSERT_NEAR(im[k], static_cast<double>(expected[i].imag()), tol) << "n=" << n << " k=" << k;
      }
    }
  }
}

// The transform as a plain recursive radix-2 split in long double: a
// reference a few digits better than any double transform.
std::vector<std::complex<long double>> ReferenceFft(const std::vector<std::complex<long double>>& x) {
  const std::size_t n = x.size();
  if (n == 1) return x;
  std::vector<std::complex<long double>> even(n / 2), odd(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i) {
    even[i] = x[2 * i];
    odd[i] = x[2 * i + 1];
  }
  even = ReferenceFft(even);
  odd = ReferenceFft(odd);
  std::vector<std::complex<long double>> out(n);
  for (std::size_t k = 0; k < n / 2; ++k) {
    const long double a = -2.0L * std::numbers::pi_v<long double> * static_cast<long double>(k) /
                          static_cast<long double>(n);
    const std::complex<long double> t = std::complex<long double>(std::cos(a), std::sin(a)) * odd[k];
    out[k] = even[k] + t;
    out[k + n / 2] = even[k] - t;
  }
  return out;
}

// Real sample shapes whose spectra stress different parts of the transform:
// every bin at once, one bin, the first and the last bin, and bins that
// pair k with n/2 - k unevenly.
struct RealShape {
  const char* name;
  double (*sample)(long i, long n, std::mt19937_64& rng);
};
const RealShape kRealShapes[] = {
    {"random", [](long, long, std::mt19937_64& rng) { return std::uniform_real_distribution<double>(-1, 1)(rng); }},
    {"constant", [](long, long, std::mt19937_64&) { return 2.5; }},
    {"impulse", [](long i, long, std::mt19937_64&) { return i == 1 ? 1.0 : 0.0; }},
    {"alternating", [](long i, long, std::mt19937_64&) { return i % 2 == 0 ? 1.0 : -1.0; }},
    {"cosine and sine",
     [](long i, long n, std::mt19937_64&) {
       const double t = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
       return 3 * std::cos(t * static_cast<double>(n / 4 > 1 ? n / 4 - 1 : 1)) + std::sin(t);
     }},
    {"ramp", [](long i, long n, std::mt19937_64&) { return static_cast<double>(i) / static_cast<double>(n); }},
};

// The real transform against the reference over sizes below, at and beyond
// the cache-blocked stages, with odd and even numbers of stages; the error
// is measured against the largest magnitude of the spectrum.
class RealFftSizes : public ::testing::TestWithParam<long> {};

TEST_P(RealFftSizes, MatchesTheComplexTransformOfTheSamples) {
  const long n = GetParam();
  std::mt19937_64 rng(static_cast<std::uint64_t>(n));
  for (const RealShape& shape : kRealShapes) {
    std::vector<double> x(static_cast<std::size_t>(n));
    std::vector<std::complex<long double>> z(x.size());
    for (long i = 0; i < n; ++i) z[i] = x[i] = shape.sample(i, n, rng);
    const auto expected = ReferenceFft(z);
    long double largest = 0;
    for (const auto& v : expected) largest = std::max(largest, std::abs(v));
    const double tol = 1e-12 * static_cast<double>(std::max(largest, 1.0L));

    std::vector<double> re(n / 2, -7.0), im(n / 2, -7.0);
    ASSERT_EQ(FftReal(x.data(), n, re.data(), im.data()), 1);
    EXPECT_NEAR(re[0], static_cast<double>(expected[0].real()), tol) << shape.name;
    EXPECT_NEAR(im[0], static_cast<double>(expected[n / 2].real()), tol) << shape.name << ": X(n/2)";
    double worst = 0;
    long worstBin = 0;
    for (long k = 1; k < n / 2; ++k) {
      const double e = std::max(std::fabs(re[k] - static_cast<double>(expected[k].real())),
                                std::fabs(im[k] - static_cast<double>(expected[k].imag())));
      if (e > worst) {
        worst = e;
        worstBin = k;
      }
    }
    EXPECT_LE(worst, tol) << shape.name << " at bin " << worstBin;
  }
}

INSTANTIATE_TEST_SUITE_P(Fft, RealFftSizes,
                         ::testing::Values(2L, 4L, 8L, 16L, 32L, 128L, 1L << 13, 1L << 14, 1L << 15, 1L << 16),
                         [](const ::testing::TestParamInfo<long>& info) { return "n" + std::to_string(info.param); });

TEST(Fft, CosineLandsOnItsBin) {
  const long n = 256;
  const int k0 = 5;
  std::vector<double> x(n);
  for (long m = 0; m < n; ++m) x[m] = 3.0 + 2.0 * std::cos(2 * std::numbers::pi * k0 * m / n);
  std::vector<double> re(n / 2), im(n / 2);
  ASSERT_EQ(FftReal(x.data(), n, re.data(), im.data()), 1);
  // The constant 3 gives X(0) = 3n, the cosine of amplitude 2 gives n at k0
  // (and at n - k0, which the real transform leaves out); X(n/2) is 0.
  EXPECT_NEAR(re[0] / n, 3.0, 1e-12);
  EXPECT_NEAR(im[0] / n, 0.0, 1e-12);
  EXPECT_NEAR(re[k0] / n, 1.0, 1e-12);
  EXPECT_NEAR(im[k0] / n, 0.0, 1e-12);
  EXPECT_NEAR(re[k0 + 1] / n, 0.0, 1e-12);
  EXPECT_NEAR(im[k0 + 1] / n, 0.0, 1e-12);
}

TEST(Fft, RefusesSizesThatAreNoPowerOfTwoAndFailedTables) {
  ScopedScriptedMessages boxes;
  const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<double> re(4, -1.0), im(4, -1.0);
  EXPECT_EQ(FftReal(x.data(), 1, re.data(), im.data()), 0);
  EXPECT_EQ(FftReal(x.data(), 6, re.data(), im.data()), 0);
  EXPECT_EQ(re, std::vector<double>(4, -1.0));
  EXPECT_TRUE(boxes->Shown().empty());
  // Either of the two tables failing leaves the output as it was, with one
  // out-of-memory message.
  for (int madeBefore : {0, 1}) {
    ReleaseFftTables();
    FailAllocationsAfter(madeBefore, 1);
    EXPECT_EQ(FftReal(x.data(), 8, re.data(), im.data()), 0) << madeBefore << " tables made before";
    EXPECT_EQ(re, std::vector<double>(4, -1.0));
    EXPECT_EQ(im, std::vector<double>(4, -1.0));
    EXPECT_EQ(boxes->Shown().size(), static_cast<std::size_t>(madeBefore + 1));
  }
  EXPECT_EQ(FftReal(x.data(), 8, re.data(), im.data()), 1);
  EXPECT_EQ(re[0], 36.0);
  EXPECT_EQ(im[0], -4.0);  // X(n/2), the alternating sum
}

TEST(Fft, SizeForCountAndLimit) {
  EXPECT_EQ(FftSizeForCount(1000, 25), 1024);
  EXPECT_EQ(FftSizeForCount(1024, 25), 1024);
  EXPECT_EQ(FftSizeForCount(1025, 25), 2048);
  EXPECT_EQ(FftSizeForCount(1000, 8), 256);
  EXPECT_EQ(FftSizeForCount(1, 25), 1);
  EXPECT_EQ(FftSizeForCount(3, 2), 4);
}

TEST(Fft, VectorNames) {
  EXPECT_EQ(MakeFftVectorName("V(OUT)"), "VFFT(OUT)");
  EXPECT_EQ(MakeFftVectorName("i(R1)"), "iFFT(R1)");
  EXPECT_EQ(MakeFftVectorName("VOUT"), "FFT[VOUT]");
  EXPECT_EQ(MakeFftVectorName("X(1)"), "FFT[X(1)]");
}

}  // namespace
}  // namespace qv::viewer
