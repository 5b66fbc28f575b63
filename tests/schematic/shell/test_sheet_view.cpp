// The drawing window's arithmetic: scroll bar ranges, positions and moves,
// edge scrolling, wheel and keys, and the cursors of the editing states.
#include <gtest/gtest.h>

#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_scroll.h"
#include "tests/schematic/shell/shell_fixture.h"

namespace {

class SheetViewTest : public ShellFixture {
 protected:
  const ScrollState& H() const { return View().gScrollState[kScrollHorizontal]; }
  const ScrollState& V() const { return View().gScrollState[kScrollVertical]; }
};

TEST_F(SheetViewTest, ScrollBarRangesFollowTheOverflow) {
  // Sheet A is 1600 x 1200 schematic units; the grid step is 8.
  struct Case {
    int width;  // device units
    int zoom;
    int count;
    int step;
    int maximum;
  };
  const Case cases[] = {
      {1700, kZoom100, 16, 1, 0},   // the whole width shows
      {1590, kZoom100, 2, 8, 1},    // less than three grid steps over
      {1576, kZoom100, 3, 8, 2},
      {1568, kZoom100, 4, 8, 3},
      {800, kZoom100, 16, 48, 15},  // 800 over: 16 positions of 6 grid steps
      {400, kZoom100, 50, 24, 49},  // three views over: 48 asked, 50 of 3 grid steps
      {1000, kZoom200, 34, 32, 33},
  };
  for (const Case& c : cases) {
    ScopedSchematicState fresh;
    SetView(c.width, 2400, c.zoom);
    UpdateScrollBars();
    EXPECT_EQ(H().count, c.count) << c.width;
    EXPECT_EQ(H().step, c.step) << c.width;
    EXPECT_EQ(H().maximum, c.maximum) << c.width;
    EXPECT_EQ(windows_.bars[kScrollHorizontal].maximum, c.maximum);
    EXPECT_EQ(V().maximum, 0);  // 2400 device units show the whole height
  }
  // Fit Page hides both bars and leaves them undrawn.
  SetView(700, 500, kZoomFitPage);
  UpdateScrollBars();
  EXPECT_EQ(windows_.bars[kScrollHorizontal].maximum, 0);
  EXPECT_EQ(windows_.bars[kScrollVertical].maximum, 0);
  EXPECT_FALSE(windows_.bars[kScrollHorizontal].redraw);
}

TEST_F(SheetViewTest, LineAndPageMovesKeepTheViewOnTheSheet) {
  SetView(800, 2000);
  UpdateScrollBars();
  struct Step {
    int code;
    int thumb;
    int moved;
    int position;
    int origin;
  };
  const Step steps[] = {
      {kScrollLineDown, 0, 1, 1, 48},     {kScrollLineUp, 0, 1, 0, 0},
      {kScrollLineUp, 0, 0, 0, 0},        {kScrollPageDown, 0, 1, 4, 192},
      {kScrollThumbTrack, 9, 0, 4, 192},  // dragging scrolls only when let go
      {kScrollThumbPosition, 9, 1, 9, 432},
      {kScrollThumbPosition, 15, 1, 15, 800},  // the last position aligns the right edges
      {kScrollLineDown, 0, 0, 15, 800},   {kScrollPageUp, 0, 1, 11, 528},
      {kScrollThumbPosition, 0, 1, 0, 0},
  };
  for (const Step& s : steps) {
    int before = windows_.invalidations;
    View().gSkipGhostErase = 0;
    EXPECT_EQ(OnHScroll(s.code, s.thumb), s.moved) << s.code << " " << s.thumb;
    EXPECT_EQ(H().position, s.position);
    EXPECT_EQ(View().gViewOrigin.x, s.origin);
    EXPECT_EQ(windows_.invalidations, before + s.moved);
    EXPECT_EQ(View().gSkipGhostErase, s.moved);
  }
  EXPECT_EQ(View().gDrawState.viewRight, 800);
}

TEST_F(SheetViewTest, TwoPositionsGoFromEndToEnd) {
  SetView(1590, 2000);
  UpdateScrollBars();
  EXPECT_EQ(OnHScroll(kScrollLineDown, 0), 1);
  EXPECT_EQ(H().position, 1);
  EXPECT_EQ(View().gViewOrigin.x, 10);
  EXPECT_EQ(View().gDrawState.viewRight, 1600);
  EXPECT_EQ(OnHScroll(kScrollPageUp, 0), 1);
  EXPECT_EQ(View().gViewOrigin.x, 0);
  EXPECT_EQ(OnHScroll(kScrollPageDown, 0), 1);
  EXPECT_EQ(View().gViewOrigin.x, 10);
}

TEST_F(SheetViewTest, ScrollPositionFromTheViewOrigin) {
  struct Case {
    int width;
    int origin;
    int position;
  };
  const Case cases[] = {
      {800, 0, 0}, {800, 100, 2}, {800, 20, 1},  // past 0 is never position 0
      {800, 800, 15},                           // the right edges meet: the last position
      {1590, 0, 0}, {1590, 10, 1},
  };
  for (const Case& c : cases) {
    ScopedSchematicState fresh;
    SetView(c.width, 2000, kZoom100, c.origin, 0);
    UpdateScrollBars();
    EXPECT_EQ(H().position, c.position) << c.width << " " << c.origin;
  }
  // Vertically alike.
  SetView(2000, 600, kZoom100, 0, 300);
  UpdateScrollBars();
  // 600 over: 16 positions asked, 18 of 4 grid steps.
  EXPECT_EQ(V().step, 32);
  EXPECT_EQ(V().maximum, 17);
  EXPECT_EQ(V().position, 9);
  EXPECT_EQ(OnVScroll(kScrollLineUp, 0), 1);
  EXPECT_EQ(View().gViewOrigin.y, 256);
}

TEST_F(SheetViewTest, CentringKeepsTheViewOnTheSheetAndAligned) {
  SetView(800, 600);
  View().gCursorPoint = {1500, 100};
  CentreViewOnCursor();
  EXPECT_EQ(View().gViewOrigin.x, 800);  // against the right edge
  EXPECT_EQ(View().gViewOrigin.y, 0);    // against the top
  View().gCursorPoint = {805, 612};
  CentreViewOnCursor();
  EXPECT_EQ(View().gViewOrigin.x, 416);  // 405 moved up to the next 16
  EXPECT_EQ(View().gViewOrigin.y, 320);  // 312 likewise
  EXPECT_EQ(View().gDrawState.viewRight, 1216);
  ResetCursorToViewCentre();
  EXPECT_EQ(View().gCursorPoint.x, 416 + 400 + 8);
  EXPECT_EQ(View().gCursorPoint.y, 320 + 300 + 8);
}

// A view asked for at a point: kept on the sheet, put against an edge it
// would miss by less than the frame margin (32), aligned to 16. Sheet A is
// 1600 x 1200.
TEST_F(SheetViewTest, AViewAskedForStaysOnTheSheet) {
  struct Case {
    int width, height;  // device units at 100 %
    int x, y;           // asked
    int originX, originY;
  };
  const Case cases[] = {
      {1000, 800, 300, 200, 304, 208},   // aligned up
      {1000, 800, 580, 380, 608, 400},   // short of the far edges: put against them
      {1000, 800, 900, 900, 608, 400},   // past them: pulled back
      {1000, 800, 20, 20, 0, 0},         // within the margin of the near edges
      // A window a few units smaller than the sheet (its scroll bars take
      // them): the near edge asked for stays, the far edge may not pull the
      // view off it.
      {1594, 1194, 0, 0, 0, 0},
      {1594, 1194, 8, 8, 0, 0},
      {1594, 1194, 1000, 1000, 16, 16},
  };
  for (const Case& c : cases) {
    SetView(c.width, c.height);
    ScrollViewToX(c.x);
    ScrollViewToY(c.y);
    EXPECT_EQ(View().gViewOrigin.x, c.originX) << c.width << " at " << c.x;
    EXPECT_EQ(View().gViewOrigin.y, c.originY) << c.height << " at " << c.y;
  }
}

TEST_F(SheetViewTest, EdgesWhereTheSheetGoesOn) {
  SetView(800, 600, kZoom100, 400, 304);
  struct Case {
    int x, y, edge;
  };
  const Case cases[] = {{1196, 500, kEdgeRight}, {1200, 500, kEdgeRight}, {1191, 500, kEdgeNone},
                        {404, 500, kEdgeLeft},   {700, 900, kEdgeBottom}, {700, 308, kEdgeTop},
                        {700, 500, kEdgeNone}};
  for (const Case& c : cases) {
    View().gCursorPoint = {c.x, c.y};
    EXPECT_EQ(CursorAtViewEdge(), c.edge) << c.x << "," << c.y;
  }
  // At the sheet's own edge there is nothing to scroll to.
  SetView(800, 600, kZoom100, 0, 0);
  View().gCursorPoint = {4, 4};
  EXPECT_EQ(CursorAtViewEdge(), kEdgeNone);
}

TEST_F(SheetViewTest, CursorRestingAtAnEdgeScrollsEveryTick) {
  View().gPaintEnabled = 1;
  SetView(800, 600);
  UpdateScrollBars();
  View().gEdgeScrollMode = 1;
  SheetMouse move;
  move.x = 797;
  move.y = 300;
  SheetMouseMove(nullptr, move);
  EXPECT_TRUE(windows_.timerRunning);
  EXPECT_EQ(windows_.cursor, SheetCursor::SizeWestEast);
  EXPECT_EQ(View().gEdgeScrollEdge, kEdgeRight);
  SheetMouseMove(nullptr, move);
  EXPECT_EQ(windows_.timerStarts, 1);

  windows_.pointerX = 797;
  windows_.pointerY = 300;
  SheetEdgeScrollTick();
  EXPECT_EQ(View().gViewOrigin.x, 48);
  // The cursor point follows the view: the pointer still rests on the edge.
  SheetEdgeScrollTick();
  EXPECT_EQ(View().gViewOrigin.x, 96);
  windows_.pointerX = 400;
  SheetEdgeScrollTick();
  EXPECT_FALSE(windows_.timerRunning);
  EXPECT_EQ(View().gEdgeScrollEdge, kEdgeNone);
  EXPECT_EQ(windows_.cursor, SheetCursor::Arrow);
  EXPECT_EQ(View().gViewOrigin.x, 96);
}

TEST_F(SheetViewTest, WheelAndKeys) {
  SetView(800, 600);
  UpdateScrollBars();
  EXPECT_EQ(SheetMouseWheel(kMouseControl, 120), 1);
  EXPECT_EQ(Doc().gZoomLevel, kZoom150);
  EXPECT_EQ(SheetMouseWheel(kMouseControl, -120), 1);
  EXPECT_EQ(Doc().gZoomLevel, kZoom100);
  EXPECT_EQ(SheetMouseWheel(0, 0), 0);
  // Ctrl with a button held is no zoom: a line down.
  SheetMouseWheel(kMouseControl | kMouseLeft, -120);
  EXPECT_EQ(V().position, 1);
  SheetMouseWheel(kMouseShift, -120);
  EXPECT_EQ(H().position, 1);
  SheetMouseWheel(0, 120);
  EXPECT_EQ(V().position, 0);

  EXPECT_EQ(SheetKeyDown(nullptr, SheetKey::Tab, true), 1);  // Shift+Tab pages right
  EXPECT_EQ(H().position, 5);
  SheetKeyDown(nullptr, SheetKey::Tab, false);
  EXPECT_EQ(H().position, 1);
  SheetKeyDown(nullptr, SheetKey::PageDown, false);
  EXPECT_EQ(V().position, 4);  // a quarter of the 18 positions
  SheetKeyDown(nullptr, SheetKey::Down, false);
  SheetKeyDown(nullptr, SheetKey::Right, false);
  EXPECT_EQ(H().position, 2);
  EXPECT_EQ(SheetKeyDown(nullptr, SheetKey::Other, false), 0);
}

TEST_F(SheetViewTest, RightClickNotTakenBringsUpTheContextMenu) {
  SheetMouse right;
  right.message = SheetMessage::RightDown;
  right.x = 30;
  right.y = 40;
  EXPECT_EQ(SheetButton(nullptr, right), 1);
  EXPECT_EQ(View().gContextMenuArmed, 1);
  EXPECT_TRUE(SheetContextMenu(30, 40));
  ASSERT_EQ(windows_.contextMenus.size(), 1u);
  // After a right click a tool took, the request that follows is swallowed.
  View().gContextMenuArmed = 0;
  EXPECT_TRUE(SheetContextMenu(30, 40));
  EXPECT_EQ(windows_.contextMenus.size(), 1u);
  EXPECT_EQ(View().gContextMenuArmed, 1);
}

TEST_F(SheetViewTest, EachEditingStateShowsItsCursor) {
  struct Case {
    int state;
    int selectMode;
    int box;
    int wireOption;
    SheetCursor cursor;
  };
  const Case cases[] = {
      {-1, 0, 0, 1, SheetCursor::Arrow},     {-1, 1, 0, 1, SheetCursor::Select},
      {-1, 5, 0, 1, SheetCursor::Select},    {-1, 3, 0, 1, SheetCursor::Arrow},
      {0, 0, 0, 1, SheetCursor::Arrow},      {1, 0, 0, 1, SheetCursor::WirePen},
      {1, 0, 0, 2, SheetCursor::Pen2},       {1, 0, 0, 3, SheetCursor::Cross},
      {1, 0, 0, 4, SheetCursor::ArrowRight}, {1, 0, 0, 9, SheetCursor::Arrow},
      {2, 0, 0, 1, SheetCursor::Cross},      {3, 0, 0, 1, SheetCursor::IBeam},
      {4, 0, 1, 1, SheetCursor::Arrow},      {30, 0, 0, 1, SheetCursor::Move},
      {35, 0, 0, 1, SheetCursor::Move},      {36, 0, 0, 1, SheetCursor::Arrow},
      {40, 0, 0, 1, SheetCursor::Rectangle}, {41, 0, 1, 1, SheetCursor::Arrow},
  };
  for (const Case& c : cases) {
    View().gEditState = c.state;
    View().gSelectMode = c.selectMode;
    View().gPlacementBox.state = c.box;
    Session().gCursorWireOption = c.wireOption;
    windows_.cursor = SheetCursor::Wait;
    SheetMouseMove(nullptr, SheetMouse{});
    EXPECT_EQ(windows_.cursor, c.cursor) << c.state << " " << c.selectMode;
  }
  View().gEditState = -1;
  View().gPlacementBox.state = 0;
}

}  // namespace
