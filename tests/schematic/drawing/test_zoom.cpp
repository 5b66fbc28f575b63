/*
 * Checks how a zoom level turns into scale factors, how stepping or dragging a box picks a level,
 * and which point is then kept in the middle. SetZoomLevel reads the level from Doc() and the
 * client size from View(), and writes the factors and percentage back to View(). The tests
 * therefore set the level and client size before calling it. The zoom commands change the level
 * and leave the centre to aim for in gScrollTarget, with gCursorPending raised.
 */
#include "schematic/drawing/zoom.h"

#include <gtest/gtest.h>

#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/object_fixture.h"

namespace {

class ZoomTest : public ObjectFixture {
 protected:
  void Client(int width, int height) {
    View().gDrawState.clientWidth = width;
    View().gDrawState.clientHeight = height;
  }
};

// The ends map to themselves: 1 stays 1 going in and 32 stays 32 going out. Levels 6 and 7 are
// fits to the sheet, so stepping out from 5 passes over them to 8, and stepping in from either
// gives 5.
TEST_F(ZoomTest, StepMaps) {
  struct Step {
    int level, in, out;
  };
  const Step steps[] = {
      {1, 1, 2},   {2, 1, 3},   {3, 2, 4},   {4, 3, 5},   {5, 4, 8},   {6, 5, 16},
      {7, 5, 16},  {8, 5, 16},  {16, 8, 25}, {25, 16, 32}, {32, 25, 32},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(ZoomInLevel(s.level), s.in) << s.level;
    EXPECT_EQ(ZoomOutLevel(s.level), s.out) << s.level;
  }
}

TEST_F(ZoomTest, FixedLevelsAndFits) {
  struct Case {
    int level, width, height;
    double zx, zy;
    int percent;
  };
  // The percentage is a fixed label per level, not the reciprocal of the factor: level 5 scales by
  // 0.75 but reports 80. At 800 x 400 the sheet needs 1600 / 800 = 2 across and 1200 / 400 = 3
  // down; level 6 keeps both, level 7 uses the larger for both axes.
  const Case cases[] = {
      {4, 800, 600, 1.0, 1.0, 100},
      {5, 800, 600, 1 / 0.75, 1 / 0.75, 80},
      {1, 800, 600, 0.25, 0.25, 400},
      {25, 800, 600, 1 / 0.16, 1 / 0.16, 16},
      {6, 800, 600, 2.0, 2.0, 60},  // sheet A is 1600 x 1200
      {6, 800, 400, 2.0, 3.0, 60},
      {7, 800, 400, 3.0, 3.0, 40},
  };
  for (const Case& c : cases) {
    Doc().gZoomLevel = static_cast<std::int16_t>(c.level);
    Client(c.width, c.height);
    // A non-zero origin shows that the two fits move the view back to the left edge.
    View().gViewOrigin = {80, 80};
    SetZoomLevel();
    EXPECT_DOUBLE_EQ(View().gDrawState.zoomX, c.zx) << c.level;
    EXPECT_DOUBLE_EQ(View().gDrawState.zoomY, c.zy) << c.level;
    EXPECT_EQ(View().gZoomPercent, c.percent) << c.level;
    EXPECT_DOUBLE_EQ(View().gDrawScale.x, 1.0 / c.zx);
    if (c.level == 6 || c.level == 7) {
      EXPECT_EQ(View().gViewOrigin.x, 0);
    }
  }
}

TEST_F(ZoomTest, MinimisedWindowKeepsTheZoom) {
  Doc().gZoomLevel = 6;
  Client(800, 600);
  SetZoomLevel();
  for (int level : {6, 7}) {
    Doc().gZoomLevel = static_cast<std::int16_t>(level);
    Client(0, 0);
    SetZoomLevel();
    EXPECT_DOUBLE_EQ(View().gDrawState.zoomX, 2.0);
    EXPECT_DOUBLE_EQ(View().gDrawState.zoomY, 2.0);
    // Level 7 would report 40 in an open window, so 60 shows that nothing was updated.
    EXPECT_EQ(View().gZoomPercent, 60);
  }
  // An unknown level keeps it too.
  Doc().gZoomLevel = 11;
  Client(800, 600);
  SetZoomLevel();
  EXPECT_DOUBLE_EQ(View().gDrawState.zoomX, 2.0);
}

TEST_F(ZoomTest, ZoomBoxChoosesTheLevelThatFits) {
  struct Case {
    int x1, y1, x2, y2;
    int level;
  };
  // The smaller of client size over box size decides: 1600 x 1000 gives 0.5 and 0.4, hence level
  // 16.
  const Case cases[] = {
      {0, 0, 400, 300, 4},     // rx 2, ry 1.33
      {0, 0, 200, 100, 1},     // m = 4
      {400, 300, 0, 0, 4},     // dragged the other way round
      {0, 0, 1600, 800, 8},    // 0.5
      {0, 0, 1600, 1000, 16},  // 0.4
      {0, 0, 6400, 1000, 32},  // 0.125: 25 is never chosen here
  };
  for (const Case& c : cases) {
    Client(800, 400);
    Doc().gZoomLevel = 4;
    View().gEditState = 30;
    View().gPlacementBox = {2, 0, 0, 0, c.x1, c.y1, c.x2, c.y2, 0};
    View().gCursorPending = 0;
    ZoomToArea();
    EXPECT_EQ(Doc().gZoomLevel, c.level) << c.x2;
    EXPECT_EQ(View().gScrollTarget.x, (c.x1 + c.x2) / 2);
    EXPECT_EQ(View().gPlacementBox.state, 0);
    EXPECT_EQ(View().gEditState, -1);
    EXPECT_EQ(View().gCursorPending, 1);
  }
  // A box without width has no ratio to fit, so the level and the box stay as they were.
  View().gPlacementBox = {2, 0, 0, 0, 10, 10, 10, 50, 0};
  Doc().gZoomLevel = 4;
  ZoomToArea();
  EXPECT_EQ(Doc().gZoomLevel, 4);
  EXPECT_EQ(View().gPlacementBox.state, 2);
}

TEST_F(ZoomTest, StepsKeepTheSelectionOrTheViewInTheMiddle) {
  Client(800, 600);
  Doc().gZoomLevel = 4;
  SetZoomLevel();
  // Middle of the view: 100 + 800 / 2 = 500 and 200 + 600 / 2 = 500.
  View().gViewOrigin = {100, 200};
  View().gDrawState.visibleWidth = 800;
  View().gDrawState.visibleHeight = 600;
  ZoomIn();
  EXPECT_EQ(Doc().gZoomLevel, 3);
  EXPECT_EQ(View().gScrollTarget.x, 500);
  EXPECT_EQ(View().gScrollTarget.y, 500);
  EXPECT_EQ(View().gCursorPending, 1);
  Doc().gSelectedPart = AddResistor("R1", 333, 444);
  ZoomOut();
  EXPECT_EQ(Doc().gZoomLevel, 4);
  EXPECT_EQ(View().gScrollTarget.x, 333);
  EXPECT_EQ(View().gScrollTarget.y, 444);
  Doc().gSelectedPart = nullptr;
  // Odd sums round down: (10 + 31) / 2 = 20 and (20 + 41) / 2 = 30.
  View().gPlacementBox = {2, 0, 0, 0, 10, 20, 31, 41, 0};
  EXPECT_EQ(KeepViewCentre(), 1);
  EXPECT_EQ(View().gScrollTarget.x, 20);
  EXPECT_EQ(View().gScrollTarget.y, 30);
  // At the closest level ZoomIn changes nothing and requests no cursor move.
  Doc().gZoomLevel = 1;
  View().gCursorPending = 0;
  ZoomIn();
  EXPECT_EQ(Doc().gZoomLevel, 1);
  EXPECT_EQ(View().gCursorPending, 0);
  ZoomFitPage();
  EXPECT_EQ(Doc().gZoomLevel, 6);
  ZoomAll();
  EXPECT_EQ(Doc().gZoomLevel, 7);
  Zoom100();
  EXPECT_EQ(Doc().gZoomLevel, 4);
  EXPECT_EQ(View().gScrollTarget.x, 20);  // fits leave the target alone
}

}  // namespace
