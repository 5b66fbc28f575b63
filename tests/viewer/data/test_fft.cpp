#include "viewer/data/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "common/memory.h"
#include "common/message_box.h"

namespace qv::viewer {
namespace {

// The transform by its definition, in long double, for the bins asked for.
std::vector<std::complex<long double>> DirectDft(const std::vector<double>& re, const std::vector<double>& im,
                                                 bool inverse, const std::vector<std::size_t>& bins) {
  const std::size_t n = re.size();
  std::vector<std::complex<long double>> roots(n);
  const long double sign = inverse ? 1.0L : -1.0L;
  for (std::size_t j = 0; j < n; ++j) {
    const long double a = sign * 2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j) /
                          static_cast<long double>(n);
    roots[j] = {std::cos(a), std::sin(a)};
  }
  std::vector<std::complex<long double>> out;
  for (std::size_t k : bins) {
    std::complex<long double> sum = 0;
    for (std::size_t m = 0; m < n; ++m) sum += std::complex<long double>(re[m], im[m]) * roots[(k * m) % n];
    out.push_back(inverse ? sum / static_cast<long double>(n) : sum);
  }
  return out;
}

TEST(Fft, AgreesWithDirectDftOnRandomData) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  // Up to 4096 points every bin is checked; the large size (beyond the
  // cache-blocked stages) on a spread of bins, as the direct sum is O(n^2).
  for (long n : {1L, 2L, 4L, 8L, 64L, 1024L, 4096L, 1L << 16}) {
    for (bool inverse : {false, true}) {
      std::vector<double> re(n), im(n);
      for (long i = 0; i < n; ++i) {
        re[i] = dist(rng);
        im[i] = dist(rng);
      }
      std::vector<std::size_t> bins;
      const long step = n <= 4096 ? 1 : 997;
      for (long k = 0; k < n; k += step) bins.push_back(static_cast<std::size_t>(k));
      bins.push_back(static_cast<std::size_t>(n - 1));
      const auto expected = DirectDft(re, im, inverse, bins);
      std::vector<double> B = re, A = im;
      ASSERT_EQ(FftRadix2(A.data(), B.data(), n, inverse), 1);
      const double tol = 1e-14 * std::sqrt(static_cast<double>(n)) * std::log2(2.0 * n) * (inverse ? 1.0 / n : 1.0);
      for (std::size_t i = 0; i < bins.size(); ++i) {
        const std::size_t k = bins[i];
        ASSERT_NEAR(B[k], static_cast<double>(expected[i].real()), tol) << "n=" << n << " k=" << k;
        ASSERT_NEAR(A[k], static_cast<double>(expected[i].imag()), tol) << "n=" << n << " k=" << k;
      }
    }
  }
}

TEST(Fft, ForwardThenInverseGivesTheInputBack) {
  const long n = 1L << 16;
  std::mt19937_64 rng(7);
  std::normal_distribution<double> dist;
  std::vector<double> re(n), im(n);
  for (long i = 0; i < n; ++i) {
    re[i] = dist(rng);
    im[i] = dist(rng);
  }
  std::vector<double> B = re, A = im;
  ASSERT_EQ(FftRadix2(A.data(), B.data(), n, false), 1);
  ASSERT_EQ(FftRadix2(A.data(), B.data(), n, true), 1);
  double worst = 0;
  for (long i = 0; i < n; ++i) worst = std::max({worst, std::fabs(B[i] - re[i]), std::fabs(A[i] - im[i])});
  EXPECT_LT(worst, 1e-13);
}

TEST(Fft, CosineLandsOnItsBinAndDcIsHalved) {
  const long n = 256;
  const int k0 = 5;
  std::vector<double> A(n), B(n, 0.0);
  for (long m = 0; m < n; ++m) A[m] = 3.0 + 2.0 * std::cos(2 * std::numbers::pi * k0 * m / n);
  ASSERT_EQ(FftForwardHalfDc(A.data(), B.data(), n), 1);
  // Samples went into the imaginary array: the constant 3 gives (0, 3n/2)
  // after halving, the cosine of amplitude 2 gives (0, 2n/2) at k0.
  EXPECT_NEAR(A[0] / n, 1.5, 1e-12);
  EXPECT_NEAR(B[0] / n, 0.0, 1e-12);
  EXPECT_NEAR(A[k0] / n, 1.0, 1e-12);
  EXPECT_NEAR(A[k0 + 1] / n, 0.0, 1e-12);
}

TEST(Fft, RefusesSizesThatAreNoPowerOfTwoAndFailedTables) {
  std::vector<double> A{1, 2, 3}, B{4, 5, 6};
  EXPECT_EQ(FftRadix2(A.data(), B.data(), 3, false), 0);
  EXPECT_EQ(A, (std::vector<double>{1, 2, 3}));

  ScopedScriptedMessages boxes;
  ReleaseFftTables();
  std::vector<double> A4{1, 2, 3, 4}, B4{0, 0, 0, 0};
  FailNextAllocations(1);
  EXPECT_EQ(FftRadix2(A4.data(), B4.data(), 4, false), 0);
  EXPECT_EQ(A4, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(B4, (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(boxes->Shown().size(), 1u);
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
