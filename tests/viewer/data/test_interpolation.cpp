#include "viewer/data/interpolation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

// The search index of InterpolateAt lives in the viewer's state: each test
// starts on fresh state.
class Interpolation : public ::testing::Test {
 protected:
  ScopedViewerState state_;
};

TEST_F(Interpolation, LinearRules) {
  EXPECT_DOUBLE_EQ(InterpolateLinear(0, 1, 2, 5, 1), 3);
  EXPECT_DOUBLE_EQ(InterpolateLinear(1, 7, 1, 9, 1), 7);   // x on x1 gives y1 first
  EXPECT_DOUBLE_EQ(InterpolateLinear(1, 7, 1, 9, 4), 9);   // x1 = x2 gives y2
  EXPECT_DOUBLE_EQ(InterpolateLinear(0, 0, 1, 2, -1), -2);
}

TEST_F(Interpolation, AtFollowsTheCurveBothWaysAndExtrapolates) {
  const std::vector<double> X{0, 1, 2, 4};
  const std::vector<double> Y{0, 10, 20, 0};
  struct Case {
    double x;
    double y;
  };
  // A rising sweep, then jumps back and beyond both ends.
  const Case cases[] = {{0, 0},    {0.5, 5},    {1, 10},   {1.5, 15}, {3, 10},  {4, 0}, {5, -10},
                        {1.5, 15}, {0.25, 2.5}, {-1, -10}, {2, 20},   {3.5, 5}, {0, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(InterpolateAt(c.x, X.data(), Y.data(), 4), c.y) << "x=" << c.x;
  const double one[] = {7};
  EXPECT_DOUBLE_EQ(InterpolateAt(3, one, one, 1), 7);
}

TEST_F(Interpolation, ResampleRangesAndSteps) {
  const std::vector<double> X{0, 1, 2};
  const std::vector<double> Y{0, 2, 4};
  std::vector<double> xo(5), yo(5);
  // start = end: the whole X range in even steps.
  ASSERT_EQ(ResampleVector(3, X.data(), Y.data(), 1, 1, 0, 5, xo.data(), yo.data()), 1);
  EXPECT_EQ(xo, (std::vector<double>{0, 0.5, 1, 1.5, 2}));
  EXPECT_EQ(yo, (std::vector<double>{0, 1, 2, 3, 4}));
  ASSERT_EQ(ResampleVector(3, X.data(), Y.data(), 0.5, 1.5, 0.25, 3, xo.data(), yo.data()), 1);
  EXPECT_DOUBLE_EQ(yo[2], 2);
  EXPECT_EQ(ResampleVector(3, X.data(), Y.data(), 0, 1, 0, 0, xo.data(), yo.data()), 0);
  ASSERT_EQ(ResampleVector(3, X.data(), Y.data(), 0, 1, 0, 1, xo.data(), yo.data()), 1);
  EXPECT_EQ(yo[0], 0);
}

TEST_F(Interpolation, ResampleOfAFlatXNeverReadsPastTheInput) {
  // Two input points at one X, five wanted: the values past the input repeat
  // its last one (the buffers are exactly the input's size, so ASan would
  // catch a read beyond).
  auto X = std::make_unique<double[]>(2);
  auto Y = std::make_unique<double[]>(2);
  X[0] = X[1] = 3;
  Y[0] = 1;
  Y[1] = 2;
  std::vector<double> xo(5), yo(5);
  ASSERT_EQ(ResampleVector(2, X.get(), Y.get(), 0, 0, 0, 5, xo.data(), yo.data()), 1);
  EXPECT_EQ(xo, (std::vector<double>(5, 3)));
  EXPECT_EQ(yo, (std::vector<double>{1, 2, 2, 2, 2}));
}

TEST_F(Interpolation, SlopeTable) {
  struct Case {
    std::vector<double> X, Y, S;
  };
  const Case cases[] = {
      {{0, 1, 3}, {0, 2, 2}, {2, 1, 0}},
      {{0, 1}, {0, 3}, {3, 3}},
      {{0}, {5}, {0}},
      // A step: the vertical segment marks both of its ends.
      {{0, 1, 1, 2}, {0, 0, 1, 1}, {0, kVerticalSlope, kVerticalSlope, 0}},
      {{0, 0, 1}, {1, 1, 3}, {0, 1, 2}},  // equal points: slope 0
  };
  for (const auto& c : cases) {
    std::vector<double> s(c.X.size());
    ComputeSlope(c.X.data(), c.Y.data(), s.data(), static_cast<long>(c.X.size()));
    EXPECT_EQ(s, c.S);
  }
}

}  // namespace
}  // namespace qv::viewer
