// Routes of stretched connections: the stub a wire keeps at a staying pin,
// the jog of a new connection, the elbow of the first move, and where a
// carried label lands beside its new wire.
#include <gtest/gtest.h>

#include <string>

#include "schematic/shell/rubber_band_routing.h"

namespace {

constexpr SchPoint kGrid{8, 8};

struct RouteCase {
  std::string name;
  int type;         // 1 wire to a staying pin, 4 new connection
  int orientation;  // at the fixed end
  SchPoint startDelta;
  SchPoint newQ;  // P0 is (0, 0)
  SchPoint p;     // where the jog lands
  int elbow;
};

class RouteTable : public testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, StubAndElbowFollowTheMovingPin) {
  const RouteCase& c = GetParam();
  RubberBandItem item;
  item.type = c.type;
  item.orientation = c.orientation;
  item.elbow = item.previousElbow = c.orientation;
  item.startDelta = c.startDelta;
  item.q = item.q0 = c.startDelta;
  StepRubberBandItem(item, c.newQ, kGrid);
  EXPECT_EQ(item.p.x, c.p.x);
  EXPECT_EQ(item.p.y, c.p.y);
  EXPECT_EQ(item.elbow, c.elbow);
  EXPECT_EQ(item.q.x, c.newQ.x);
  EXPECT_EQ(item.q.y, c.newQ.y);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteTable,
                         testing::Values(
                             // A wire of ten grid steps, the part moved up five: half the wire stays as a stub.
                             RouteCase{"TenStepsKeepHalf", 1, 1, {80, 0}, {80, -40}, {40, 0}, 2},
                             RouteCase{"TenStepsLeftwardKeepHalf", 1, 1, {-80, 0}, {-80, 40}, {-40, 0}, 2},
                             // Three grid steps: a quarter, snapped to the grid.
                             RouteCase{"ThreeStepsKeepAQuarter", 1, 1, {24, 0}, {24, -40}, {8, 0}, 2},
                             // Two grid steps or less: the route turns at the staying pin.
                             RouteCase{"TwoStepsKeepNone", 1, 1, {16, 0}, {16, -40}, {0, 0}, 2},
                             // Pulled further along the wire than two steps past the quarter.
                             RouteCase{"PulledFarKeepsTwoSteps", 1, 1, {80, 0}, {32, -40}, {16, 0}, 2},
                             // Moved along the wire only: a straight wire again.
                             RouteCase{"AlongTheWireIsStraight", 1, 1, {80, 0}, {120, 0}, {0, 0}, 1},
                             RouteCase{"VerticalTenStepsKeepHalf", 1, 2, {0, 80}, {40, 80}, {0, 40}, 1},
                             RouteCase{"VerticalAcrossOnlyIsStraight", 1, 2, {0, 80}, {0, 40}, {0, 0}, 2},
                             // A new connection from a staying pin or dot: the jog at the snapped middle.
                             RouteCase{"NewConnectionJogsInTheMiddle", 4, 1, {0, 0}, {40, -24}, {24, 0}, 2},
                             RouteCase{"NewConnectionCloseTurnsAtOnce", 4, 1, {0, 0}, {16, -24}, {0, 0}, 2},
                             RouteCase{"NewConnectionInLineIsStraight", 4, 1, {0, 0}, {40, 0}, {0, 0}, 1},
                             RouteCase{"NewVerticalConnectionJogs", 4, 2, {0, 0}, {-24, 56}, {0, 32}, 1}),
                         [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST(RubberBandRoute, AWireFixedAtBothEndsOnlyMovesAcrossItselfAndItsEndsSlide) {
  RubberBandItem wire;
  wire.type = 14;
  wire.orientation = wire.elbow = 1;
  wire.p = wire.p0 = {0, 0};
  wire.q = wire.q0 = {80, 0};
  wire.startDelta = {80, 0};
  StepRubberBandItem(wire, {120, 24}, kGrid);
  EXPECT_EQ(wire.q.x, 80);
  EXPECT_EQ(wire.q.y, 24);
  EXPECT_EQ(wire.p.x, 0);
  EXPECT_EQ(wire.p.y, 24);

  RubberBandItem end;  // the neighbour at one end, redrawn from its far end
  end.type = 13;
  end.orientation = 2;
  end.p = end.p0 = {80, -40};
  end.q = end.q0 = {80, 0};
  StepRubberBandItem(end, {120, 24}, kGrid);
  EXPECT_EQ(end.q.x, 80);
  EXPECT_EQ(end.q.y, 24);
  EXPECT_EQ(end.elbow, 2);
}

TEST(RubberBandRoute, BackOnTheFixedPointTheRouteVanishesForOneMove) {
  RubberBandItem item;
  item.type = 3;
  item.orientation = 1;
  item.p = item.p0 = {0, 0};
  item.q = item.q0 = {40, 0};
  StepRubberBandItem(item, {0, 0}, kGrid);
  EXPECT_EQ(item.hidden, 1);
  EXPECT_EQ(item.elbow, 0);
  StepRubberBandItem(item, {16, 16}, kGrid);  // only shows again
  EXPECT_EQ(item.hidden, 0);
  EXPECT_EQ(item.q.x, 0);
  StepRubberBandItem(item, {24, 16}, kGrid);
  EXPECT_EQ(item.q.x, 24);
  EXPECT_EQ(item.q.y, 16);
  EXPECT_EQ(item.elbow, 2);  // across the fixed end's direction first
}

struct LabelCase {
  std::string name;
  SchPoint a, b;  // the new wire
  SchPoint offset;
  int width;
  int scale;
  SchPoint at;
};

class LabelTable : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTable, TheLabelStaysBesideItsNewWire) {
  const LabelCase& c = GetParam();
  const SchPoint at = PlaceLabelBesideWire(c.a.x, c.a.y, c.b.x, c.b.y, c.offset, c.width, kGrid, c.scale);
  EXPECT_EQ(at.x, c.at.x);
  EXPECT_EQ(at.y, c.at.y);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelTable,
    testing::Values(LabelCase{"CloseLabelKeepsItsPlace", {0, 0}, {80, 0}, {10, -8}, 20, 1, {10, -8}},
                    LabelCase{"FarLabelComesToTwoSteps", {0, 0}, {80, 0}, {10, -40}, 20, 1, {10, -16}},
                    LabelCase{"FarBelowComesToTwoSteps", {0, 0}, {80, 0}, {10, 48}, 20, 1, {10, 16}},
                    LabelCase{"FourStepsIsNotFar", {0, 0}, {80, 0}, {10, 32}, 20, 1, {10, 32}},
                    LabelCase{"DoubleScaleAllowsEight", {0, 0}, {80, 0}, {10, 48}, 20, 2, {10, 48}},
                    LabelCase{"PastTheEndGoesToTheMiddle", {0, 0}, {80, 0}, {70, -8}, 20, 1, {30, -8}},
                    LabelCase{"BeforeTheStartGoesToTheMiddle", {0, 0}, {80, 0}, {-30, -8}, 20, 1, {30, -8}},
                    LabelCase{"VerticalFarAndOutside", {0, 0}, {0, 80}, {-40, 100}, 20, 1, {-16, 40}},
                    LabelCase{"VerticalInside", {0, 0}, {0, 80}, {8, 24}, 20, 1, {8, 24}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

}  // namespace
