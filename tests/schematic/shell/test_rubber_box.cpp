// The rubber box: how each kind hangs on the cursor, how an area follows a
// drag in any direction, the sheet limits, the box drawn over the page
// picture, and the extents of a page's drawing.
#include <gtest/gtest.h>

#include "schematic/drawing/drawing_extents.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_paint.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

class RubberBoxTest : public EditingFixture {
 protected:
  PlacementBox Track(int kind, int w, int h, SchPoint cursor) {
    PlacementBox box;
    box.state = 1;
    box.kind = kind;
    box.width = w;
    box.height = h;
    View().gCursorPoint = cursor;
    TrackRubberBox(&box);
    return box;
  }
  static std::vector<int> Corners(const PlacementBox& b) { return {b.x1, b.y1, b.x2, b.y2}; }
};

TEST_F(RubberBoxTest, FixedKindsHangOnTheCursorAndStayOnTheSheet) {
  View().gFontState.charHeightSch = 20;
  struct Case {
    int kind;
    SchPoint cursor;
    std::vector<int> corners;
  };
  const Case cases[] = {
      {kBoxText, {400, 400}, {400, 376, 480, 400}},
      {kBoxLabel, {400, 400}, {400, 384, 480, 408}},  // bottom 4/10 of the text height under the base line
      {kBoxCentred, {400, 400}, {360, 388, 440, 412}},
      {kBoxTextBox, {400, 400}, {400, 400, 480, 424}},
      // Pushed back with the size kept: right edge, then the top edge.
      {kBoxCentred, {1590, 400}, {1520, 388, 1600, 412}},
      {kBoxText, {400, 8}, {400, 0, 480, 24}},
  };
  for (const Case& c : cases) {
    PlacementBox box = Track(c.kind, 80, 24, c.cursor);
    EXPECT_EQ(Corners(box), c.corners) << c.kind << " at " << c.cursor.x;
    EXPECT_EQ(box.state, 2);
    EXPECT_EQ(box.colour, 3);
  }
  // A box larger than the sheet ends against the right and bottom edges.
  EXPECT_EQ(Corners(Track(kBoxCentred, 2000, 24, {800, 400})), (std::vector<int>{-400, 388, 1600, 412}));
}

TEST_F(RubberBoxTest, AnAreaKeepsItsAnchorWhicheverWayItIsDragged) {
  View().gCursorPoint = {400, 400};
  StartAreaBox();
  PlacementBox& box = View().gPlacementBox;
  // Up and to the left, then back down and to the right past the anchor:
  // the anchor stays a corner throughout.
  const std::pair<SchPoint, std::vector<int>> steps[] = {
      {{320, 344}, {320, 344, 400, 400}},
      {{480, 448}, {400, 400, 480, 448}},
      {{480, 352}, {400, 352, 480, 400}},
      // Past the sheet's right edge the box is cut there; its left edge stays.
      {{1700, 440}, {400, 400, 1600, 440}},
  };
  for (const auto& [cursor, corners] : steps) {
    View().gCursorPoint = cursor;
    TrackRubberBox(&box);
    EXPECT_EQ(Corners(box), corners) << cursor.x << "," << cursor.y;
  }
}

TEST_F(RubberBoxTest, TheBoxIsDrawnOverThePagePictureOnly) {
  PlacementBox& box = View().gPlacementBox;
  box = {2, kBoxArea, 0, 0, 100, 120, 300, 200, 3};
  SetRubberBoxStyle(2);
  qv::RecordingTarget target;
  PaintSheetOverlays(&target);
  // Dotted, hollow, the right and bottom edges included.
  std::string pen;
  for (const std::string& line : target.Calls()) {
    if (line.rfind("Pen", 0) == 0) pen = line;
    if (line.rfind("Rect", 0) == 0) break;
  }
  EXPECT_EQ(pen.rfind("Pen dot 1 ", 0), 0u) << pen;
  EXPECT_EQ(target.CallsOf("Rect"), (std::vector<std::string>{"Rect 100 120 301 201"}));
  // Nothing for a box without width, or one out of view.
  for (PlacementBox hidden : {PlacementBox{2, kBoxArea, 0, 0, 100, 120, 100, 200, 3},
                              PlacementBox{2, kBoxArea, 0, 0, 1700, 120, 1800, 200, 3}}) {
    box = hidden;
    View().gDrawState.viewRight = 1600;
    EXPECT_TRUE(PaintMarks().empty()) << hidden.x1;
  }
  // Following the mouse asks for the marks only, never the whole page.
  View().gCursorPoint = {200, 200};
  StartAreaBox();
  int pageBefore = windows_.invalidations;
  EXPECT_EQ(UpdateRubberBox(nullptr, SheetMouse{}), 1);
  EXPECT_EQ(windows_.invalidations, pageBefore);
  EraseRubberBox();
  EXPECT_EQ(View().gPlacementBox.state, 0);
  EXPECT_EQ(UpdateRubberBox(nullptr, SheetMouse{}), 0);
}

TEST_F(RubberBoxTest, DrawingExtents) {
  int x1, y1, x2, y2;
  build_.Wire({100, 100}, {300, 100});
  EXPECT_EQ(GetDrawingExtents(&x1, &y1, &x2, &y2), 0);  // wires alone count as empty
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({0, 0, 0, 0}));
  PlaceParts("R", {{32, 8}});  // pushed onto the sheet: its box touches the corner
  EXPECT_EQ(GetDrawingExtents(&x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 100);
}

}  // namespace
