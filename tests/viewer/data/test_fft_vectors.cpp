#include "viewer/data/fft_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/viewer/data/expression_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/fft.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {
namespace {

class FftVectorTest : public testing::StoreTest {
 protected:
  // n transient points over [0, span] of f(t).
  DataVector* Wave(const char* name, int n, double span, double (*f)(double)) {
    std::vector<double> t(n), y(n);
    for (int i = 0; i < n; ++i) {
      t[i] = span * i / (n - 1);
      y[i] = f(t[i]);
    }
    DataVector* time = AddReal("TIME", t);
    return AddReal(name, y, time);
  }
};

TEST_F(FftVectorTest, ThousandPointsGive1024AndHalfAsManyBins) {
  DataVector* v = Wave("V(OUT)", 1000, 1e-3, [](double t) { return std::sin(2 * std::numbers::pi * 5e3 * t); });
  DataVector* s = ComputeFftVector(v, kChartDataClass, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name, "VFFT(OUT)");
  EXPECT_EQ(s->complexFlag, 1);
  EXPECT_EQ(s->analysisKind, kAnalysisAc);
  EXPECT_EQ(s->points, 512);
  ASSERT_NE(s->xVector, nullptr);
  EXPECT_STREQ(s->xVector->name, "FREQ");
  const std::vector<double> f = Values(s->xVector);
  ASSERT_EQ(f.size(), 512u);
  EXPECT_EQ(f[0], 0);
  EXPECT_NEAR(f[1], 1 / 1e-3, 1e-6);  // step 1/(X(last) - X(first))
  // The 5 kHz sine lands on bin 5 with amplitude about a half.
  const std::vector<double> pairs = Values(s);
  const double m5 = std::hypot(pairs[10], pairs[11]);
  EXPECT_NEAR(m5, 0.5, 0.01);
  EXPECT_LT(std::hypot(pairs[20], pairs[21]), 0.02);

  Data().gFftMaxSampleSizeN2 = 8;
  DataVector* small = ComputeFftVector(v, kChartDataClass, 0, 0);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->points, 128);
}

TEST_F(FftVectorTest, ConstantAndCosineConventions) {
  DataVector* c = Wave("V(C)", 64, 1.0, [](double) { return 2.5; });
  const std::vector<double> pc = Values(ComputeFftVector(c, kChartDataClass, 0, 0));
  ASSERT_EQ(pc.size(), 64u);
  EXPECT_NEAR(pc[0], 0, 1e-12);
  EXPECT_NEAR(pc[1], 1.25, 1e-12);  // bin 0 is (0, c/2)

  // Exactly 64 samples over one period of 64 steps: the cosine of amplitude
  // 3 at bin 4 is stored as (0, 3/2).
  std::vector<double> t(65), y(65);
  for (int i = 0; i <= 64; ++i) {
    t[i] = i;
    y[i] = 3 * std::cos(2 * std::numbers::pi * 4 * i / 64.0);
  }
  DataVector* time = AddReal("TIME", t);
  DataVector* cosine = AddReal("I(R1)", y, time);
  Data().gFftMaxSampleSizeN2 = 6;  // 65 points capped at 64
  DataVector* s = ComputeFftVector(cosine, kChartDataClass, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name, "IFFT(R1)");
  const std::vector<double> p = Values(s);
  ASSERT_EQ(p.size(), 64u);
  EXPECT_NEAR(p[8], 0, 1e-12);
  EXPECT_NEAR(p[9], 1.5, 1e-12);

  // A sine of amplitude 2 at bin 3 is stored as (1, 0).
  for (int i = 0; i <= 64; ++i) y[i] = 2 * std::sin(2 * std::numbers::pi * 3 * i / 64.0);
  const std::vector<double> ps = Values(ComputeFftVector(AddReal("V(S)", y, time), kChartDataClass, 0, 0));
  ASSERT_EQ(ps.size(), 64u);
  EXPECT_NEAR(ps[6], 1.0, 1e-12);
  EXPECT_NEAR(ps[7], 0, 1e-12);
}

TEST_F(FftVectorTest, Windows) {
  DataVector* v = Wave("V(W)", 101, 100.0, [](double t) { return t; });
  // A window of 20..60: points from X >= 20 up to the first X > 60.
  DataVector* s = ComputeFftVector(v, kChartDataClass, 20, 60);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->points, 32);  // 42 points -> 64
  EXPECT_NEAR(Values(s->xVector)[1], 1.0 / 41.0, 1e-12);
  // The window's end below its start means no window.
  DataVector* all = ComputeFftVector(v, kChartDataClass, 60, 20);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->points, 64);
  EXPECT_NEAR(Values(all->xVector)[1], 1.0 / 100.0, 1e-12);
  // One point has no spectrum.
  EXPECT_EQ(ComputeFftVector(AddReal("V(P)", {1}, v->xVector), kChartDataClass, 0, 0), nullptr);
}

TEST_F(FftVectorTest, CalcFftMakesMagnitudeAndPhaseVectors) {
  Wave("V(OUT)", 256, 1.0, [](double t) { return std::cos(2 * std::numbers::pi * 8 * t); });
  DataVector* s = MakeFftPartVectors("V(OUT)");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->dataClass, kSimulationDataClass);
  DataVector* m = FindDataVector("VMFFT(OUT)", 0, kAnalysisFourier, -1, 0, 0);
  DataVector* p = FindDataVector("VPFFT(OUT)", 0, kAnalysisFourier, -1, 0, 0);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m->quantityKind, 2);
  EXPECT_EQ(p->quantityKind, 5);
  EXPECT_EQ(m->xVector, s->xVector);
  EXPECT_EQ(MakeFftPartVectors("V(NONE)"), nullptr);
}

}  // namespace
}  // namespace qv::viewer
