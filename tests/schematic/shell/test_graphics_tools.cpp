// The line, rectangle and circle tools driven through the drawing window,
// moving and pasting one graphic, and drawn graphics kept by the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "schematic/model/graphics_objects.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/menu_state.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

// These tests send commands, mouse events and keys to the drawing window and compare the
// document's graphics list, written out as short strings, with the expected text. A command must
// pick the tool before any click or drag, and the tool's progress shows in View() while finished
// shapes and the change count are in Doc(). Drawing and moving run from tables of cases. Separate
// tests cover dropping a shape, switching tools, pasting, and a round trip through a file.
const char* KindName(int kind) {
  switch (kind) {
    case kGraphicLine: return "line";
    case kGraphicRectangle: return "rect";
    case kGraphicCircle: return "circle";
    default: return "?";
  }
}

// "kind ref x,y box x1,y1-x2,y2": what the file stores of a graphic's place.
std::string Describe(const GraphicRecord& g) {
  // Six integers of up to 11 characters, the longest kind name and the fixed text come to under 90
  // characters, so nothing is cut off.
  char text[120];
  std::snprintf(text, sizeof text, "%s ref %d,%d box %d,%d-%d,%d", KindName(g.kind), g.refX, g.refY, g.x1, g.y1, g.x2,
                g.y2);
  return text;
}

std::vector<std::string> Graphics() {
  std::vector<std::string> out;
  GraphicRecord* g = Doc().gGraphicListHead;
  // The walk ends at a null link or at gGraphicCount, whichever comes first. A count lower than
  // the real length therefore shows up as missing entries in the comparison.
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) out.push_back(Describe(*g));
  return out;
}

// The lookup result is used without a test, so id must be a command in the table that has a
// checked rule.
bool Checked(int id) { return FindCommand(id)->checked(); }

class GraphicsToolTest : public EditingFixture {
 protected:
  void Click(SchPoint p) {
    // The cursor is moved first because the tools follow it between clicks, as they would with a
    // real mouse.
    Move(p.x, p.y);
    Press(p.x, p.y);
    Release(p.x, p.y);
  }
  void Escape() { SheetKeyDown(nullptr, SheetKey::Escape, false); }
  // A shape drawn with the tool of id: clicks for lines and circles, a drag
  // from the first point to the second for rectangles.
  void DrawWith(int id, const std::vector<SchPoint>& points) {
    Command(id);
    if (id == kCmdGraphicRectangle) {
      // The first two points are the drag's ends, so a rectangle case must supply at least two.
      Drag(points[0].x, points[0].y, points[1].x, points[1].y);
      return;
    }
    // The line and circle tools stay active after the last click. A test that wants no tool
    // afterwards has to call Escape.
    for (SchPoint p : points) Click(p);
  }
  GraphicRecord* AddGraphic(int kind, int x1, int y1, int x2, int y2) {
    GraphicRecord* g = AppendGraphic();
    g->kind = kind;
    g->x1 = x1, g->y1 = y1, g->x2 = x2, g->y2 = y2;
    // The reference point follows the kind: a line uses its first point, the others the middle of
    // the box by integer division. For a box of 200,200 to 305,265 that is 505 / 2 = 252 and 465 /
    // 2 = 232.
    g->refX = kind == kGraphicLine ? x1 : (x1 + x2) / 2;
    g->refY = kind == kGraphicLine ? y1 : (y1 + y2) / 2;
    return g;
  }
};

// One drawing gesture and the graphics it must leave, oldest first. An empty stored list means the
// gesture must add nothing.
struct DrawCase {
  const char* name;
  int command;
  std::vector<SchPoint> points;  // clicks, or the drag of a rectangle
  std::vector<std::string> stored;
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class GraphicsDrawTest : public GraphicsToolTest, public ::testing::WithParamInterface<DrawCase> {};

// The points are snapped to the grid of 8; every shape added is one change,
// and Undo takes the last one away.
TEST_P(GraphicsDrawTest, ShapesAreStoredWhereTheToolPutThem) {
  const DrawCase& c = GetParam();
  DrawWith(c.command, c.points);
  EXPECT_EQ(Graphics(), c.stored);
  // The change count must equal the number of shapes, so a gesture that stores nothing must not
  // mark the document as changed either.
  EXPECT_EQ(Doc().gModifiedCount, static_cast<int>(c.stored.size()));
  GraphicRecord* last = Doc().gGraphicListTail;
  // There is no tail when the case stores nothing, and then there is no colour to check and
  // nothing to undo.
  if (last) {
    EXPECT_EQ(last->colour, View().gDrawColours.graphics);
    EXPECT_EQ(last->normalColour, View().gDrawColours.graphics);
    Command(kCmdUndo);
    // One Undo must remove one shape: after the two connected lines the first is still there.
    std::vector<std::string> left = c.stored;
    left.pop_back();
    EXPECT_EQ(Graphics(), left);
  }
}

// Points go to the nearest multiple of 8: 500,400 becomes 504,400 and 404,303 becomes 408,304. For
// the circle, 437 becomes 440, so the radius is 440 - 400 = 40 and the box runs from 360 to 440
// both ways; the vertical distance plays no part. The rectangle drag from 203,198 to 300,260 snaps
// to 200,200 and 304,264, and one unit more gives 305,265. Repeating the point 200,104 starts the
// second line where the first one ended.
INSTANTIATE_TEST_SUITE_P(
    Tools, GraphicsDrawTest,
    ::testing::Values(DrawCase{"LineUpAndLeftKeepsItsDrawingOrder",
                               kCmdGraphicLine,
                               {{500, 400}, {404, 303}},
                               {"line ref 504,400 box 504,400-408,304"}},
                      DrawCase{"EachLineTakesTwoClicks",
                               kCmdGraphicLine,
                               {{104, 104}, {200, 104}, {200, 104}, {200, 200}},
                               {"line ref 104,104 box 104,104-200,104", "line ref 200,104 box 200,104-200,200"}},
                      DrawCase{"AClickOnTheStartWaitsForTheEnd",
                               kCmdGraphicLine,
                               {{104, 104}, {104, 104}, {168, 104}},
                               {"line ref 104,104 box 104,104-168,104"}},
                      DrawCase{"CircleRadiusIsTheCursorsDistanceAcross",
                               kCmdGraphicCircle,
                               {{400, 400}, {437, 300}},
                               {"circle ref 400,400 box 360,360-440,440"}},
                      DrawCase{"CircleStraightDownHasNoRadius", kCmdGraphicCircle, {{400, 400}, {400, 480}}, {}},
                      DrawCase{"RectangleIsOneUnitBiggerThanTheDrag",
                               kCmdGraphicRectangle,
                               {{203, 198}, {300, 260}},
                               {"rect ref 252,232 box 200,200-305,265"}},
                      DrawCase{"RectangleDraggedUpAndLeftIsStoredInOrder",
                               kCmdGraphicRectangle,
                               {{304, 264}, {200, 200}},
                               {"rect ref 252,232 box 200,200-305,265"}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// A right click (or Esc) drops the shape being drawn and keeps the tool; the
// next one ends it and puts edge scrolling back as it was.
TEST_F(GraphicsToolTest, RightClickDropsTheShapeThenEndsTheTool) {
  for (int id : {kCmdGraphicLine, kCmdGraphicCircle}) {
    SCOPED_TRACE(id);
    // The mode is set to 0 before each tool, so the 1 seen after the command comes from the tool
    // and the 0 at the end from its being put back.
    View().gEdgeScrollMode = 0;
    Command(id);
    EXPECT_TRUE(Checked(id));
    EXPECT_EQ(View().gEdgeScrollMode, 1);
    Click({100, 100});
    Move(200, 120);
    EXPECT_EQ(PaintMarks().size(), 1u);  // the ghost
    RightPress(200, 120);
    EXPECT_EQ(View().gEditState, EditDrawGraphic);
    EXPECT_TRUE(PaintMarks().empty());
    Click({200, 120});  // a new start point, not an end
    // Two Escapes are needed because the click above began a new shape: the first drops that start
    // point, the second ends the tool.
    Escape();
    EXPECT_EQ(View().gEditState, EditDrawGraphic);
    Escape();
    EXPECT_EQ(View().gEditState, EditIdle);
    EXPECT_FALSE(Checked(id));
    EXPECT_EQ(View().gEdgeScrollMode, 0);
  }
  View().gEdgeScrollMode = 0;
  Command(kCmdGraphicRectangle);
  EXPECT_TRUE(Checked(kCmdGraphicRectangle));
  Move(100, 100);
  Press(100, 100);
  // The button is reported as held during this move, which makes it part of a drag.
  Move(200, 200, kMouseLeft);
  // Unlike the line and circle tools, a single Escape in the middle of the drag ends the rectangle
  // tool as well.
  Escape();
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  EXPECT_EQ(View().gEdgeScrollMode, 0);
  // Nothing in this test was finished, so the zero counts cover the dropped lines and circles as
  // well as this rectangle.
  EXPECT_EQ(Doc().gGraphicCount, 0);
  EXPECT_EQ(Doc().gModifiedCount, 0);
}

// Going from one graphics tool to the next, and on to another tool, keeps
// the edge scrolling the first one found.
TEST_F(GraphicsToolTest, SwitchingToolsEndsEachOneCleanly) {
  // The starting value has to differ from the 1 the tools set, or the check after the wire tool
  // could not tell restored from left on.
  View().gEdgeScrollMode = 0;
  Command(kCmdGraphicLine);
  // This leaves a line half drawn when the circle tool takes over.
  Click({100, 100});
  Command(kCmdGraphicCircle);
  EXPECT_TRUE(Checked(kCmdGraphicCircle));
  EXPECT_FALSE(Checked(kCmdGraphicLine));
  Click({304, 304});  // the circle's centre, not the line's end
  Click({344, 304});
  // The radius is 344 - 304 = 40. The circle being the only entry also shows that the unfinished
  // line was dropped and not stored.
  EXPECT_EQ(Graphics(), std::vector<std::string>{"circle ref 304,304 box 264,264-344,344"});
  Command(kCmdGraphicRectangle);
  EXPECT_EQ(View().gEditState, EditDrawRectangle);
  Command(kCmdInsertWire);
  EXPECT_EQ(View().gEditState, EditDrawWire);
  // No wire has been started, so one right press is enough to leave the tool.
  RightPress(0, 0);
  EXPECT_EQ(View().gEditState, EditIdle);
  // Had each tool saved the mode it found on a switch, the later ones would have saved the 1 set
  // by the line tool and restored that.
  EXPECT_EQ(View().gEdgeScrollMode, 0);
  // Choosing the checked item again ends its tool.
  Command(kCmdGraphicLine);
  MenuTable menu(true);
  // The menu's check mark is set by hand here, and it makes this second choice of the item mean
  // "end the tool".
  menu.Check(kCmdGraphicLine, true);
  DispatchCommand(nullptr, kCmdGraphicLine, menu);
  EXPECT_EQ(View().gEditState, EditIdle);
}

// One move of a single graphic. The grab point is an expected cursor position, not input; the
// mouse is sent to drop alone.
struct MoveCase {
  const char* name;
  int kind;
  SchBox box;
  SchPoint grab;  // where the Move command puts the cursor
  SchPoint drop;  // a left press there, or a right press when cancel
  bool cancel;
  std::string stored;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class GraphicsMoveTest : public GraphicsToolTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GraphicsMoveTest, MoveCommandHangsTheGraphicOnTheCursor) {
  const MoveCase& c = GetParam();
  GraphicRecord* g = AddGraphic(c.kind, c.box.x1, c.box.y1, c.box.x2, c.box.y2);
  // Mode 0, the selected flag and gSelectedGraphic together make up a single selection, which is
  // what the Move command works on here.
  View().gSelectMode = 0;
  g->selected = 1;
  Doc().gSelectedGraphic = g;
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveGraphic);
  EXPECT_EQ(View().gCursorPoint.x, c.grab.x);
  EXPECT_EQ(View().gCursorPoint.y, c.grab.y);
  // The graphic itself is left out of the page while its ghost is drawn.
  EXPECT_EQ(g->colour, 3);
  Move(c.drop.x, c.drop.y);
  EXPECT_EQ(PaintMarks().size(), 1u);
  if (c.cancel)
    RightPress(c.drop.x, c.drop.y);
  else
    Press(c.drop.x, c.drop.y);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Graphics(), std::vector<std::string>{c.stored});
  // Both a drop and a cancel have to bring the normal colour back, otherwise the graphic would
  // stay left out of the page.
  EXPECT_EQ(g->colour, g->normalColour);
  EXPECT_EQ(g->selected, 0);
  EXPECT_EQ(Doc().gSelectedGraphic, nullptr);
}

// The box keeps its size in each move. The rectangle is 105 by 65, and its corner lands on
// 352,264, both multiples of 8, so the far corner is 457,329. The line is 64 long, so dropping its
// middle at 240 puts its ends at 208 and 272. The circle's radius of 40 round 600,480 gives
// 560,440 to 640,520.
INSTANTIATE_TEST_SUITE_P(Moves, GraphicsMoveTest,
                         ::testing::Values(
                             // The centre is held; the dropped box's corner goes on the grid.
                             MoveCase{"RectangleByItsCentre",
                                      kGraphicRectangle,
                                      {200, 200, 305, 265},
                                      {256, 232},
                                      {403, 299},
                                      false,
                                      "rect ref 400,296 box 352,264-457,329"},
                             MoveCase{"LineByItsMiddle",
                                      kGraphicLine,
                                      {104, 104, 168, 104},
                                      {136, 104},
                                      {240, 200},
                                      false,
                                      "line ref 208,200 box 208,200-272,200"},
                             MoveCase{"CircleByItsCentre",
                                      kGraphicCircle,
                                      {360, 360, 440, 440},
                                      {400, 400},
                                      {600, 480},
                                      false,
                                      "circle ref 600,480 box 560,440-640,520"},
                             MoveCase{"RightClickLeavesItWhereItWas",
                                      kGraphicLine,
                                      {104, 104, 168, 104},
                                      {136, 104},
                                      {240, 200},
                                      true,
                                      "line ref 104,104 box 104,104-168,104"}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsToolTest, APastedGraphicLandsCentredOnTheClickAsOneChange) {
  GraphicRecord source;
  source.kind = kGraphicRectangle;
  source.x1 = 0, source.y1 = 0, source.x2 = 65, source.y2 = 33;
  source.refX = 32, source.refY = 16;
  ASSERT_EQ(StartPasteGraphic(source), 1);
  EXPECT_EQ(View().gEditState, EditPasteGraphic);
  Move(400, 400);
  // A right press gives the paste up, so it must be started again below before a click can place
  // anything.
  RightPress(400, 400);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gGraphicCount, 0);

  ASSERT_EQ(StartPasteGraphic(source), 1);
  Move(400, 400);
  Press(400, 400);
  // The reference point lands on the click: 400 - 32 = 368 and 400 - 16 = 384 for the corner, then
  // the size of 65 by 33 gives 433,417.
  EXPECT_EQ(Graphics(), std::vector<std::string>{"rect ref 400,400 box 368,384-433,417"});
  EXPECT_EQ(Doc().gModifiedCount, 1);

  GraphicRecord dot = source;
  // Only the width shrinks to 1 while the height stays 33, so one thin side is enough for the
  // paste to be refused.
  dot.x2 = 1;
  EXPECT_EQ(StartPasteGraphic(dot), 0);  // no size to show
  EXPECT_EQ(View().gEditState, EditIdle);
}

TEST_F(GraphicsToolTest, DrawnGraphicsReadBackFromTheFile) {
  // mkdtemp writes the folder's name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/qv_graphics_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/shapes.sch";
  DrawWith(kCmdGraphicLine, {{504, 400}, {408, 304}});
  // The line tool is still active after its second click and is ended before the next tool is
  // chosen.
  Escape();
  DrawWith(kCmdGraphicRectangle, {{200, 200}, {304, 264}});
  DrawWith(kCmdGraphicCircle, {{400, 400}, {440, 400}});
  Escape();
  const std::vector<std::string> drawn = Graphics();
  ASSERT_EQ(drawn.size(), 3u);
  std::vector<std::vector<std::uint8_t>> images;
  // The images are taken before the list is freed. They let the comparison below reach past the
  // kind and place that Graphics() describes.
  for (GraphicRecord* g = Doc().gGraphicListHead; g; g = g->next) images.push_back(GraphicRecordImage(*g));

  ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
  // With the list emptied first, the graphics checked below can only have come from the file.
  FreeGraphicsList();
  ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(path, kReadDocument)), 1);
  EXPECT_EQ(Graphics(), drawn);
  std::size_t i = 0;
  // The comparison of the lists above does not stop the test on failure, so the index is bounded
  // here in case more graphics come back than were drawn.
  for (GraphicRecord* g = Doc().gGraphicListHead; g && i < images.size(); g = g->next, ++i)
    EXPECT_EQ(ImageDifferences(GraphicRecordImage(*g), images[i]), "") << drawn[i];
  ::unlink(path.c_str());
  ::rmdir(pattern);
}

}  // namespace
