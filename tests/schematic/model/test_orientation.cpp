// Orientation lists: points, arcs, pin sides, text anchors and boxes.
#include "schematic/model/orientation.h"

#include <initializer_list>

#include "schematic/model/part_records.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// Runs short lists of operation codes through the orientation functions and compares the results
// with worked values. Part builds a part holding such a list, and the transforms apply it from
// first to last to values passed by pointer. TransformPartBox instead starts from the box of the
// part's symbol and writes the result into the part.
class OrientationTest : public SchematicFixture {
 protected:
  // The codes go in without a bounds check, so a list must fit in orientOps.
  PartRecord Part(std::initializer_list<int> ops) {
    PartRecord p{};
    InitPart(&p);
    for (int op : ops) p.orientOps[p.orientCount++] = op;
    return p;
  }
};

TEST_F(OrientationTest, PointsFollowTheOperationsInOrder) {
  // Code 1 takes (x, y) to (y, -x), 5 negates x and 6 negates y. Order matters: 5 then 1 ends at
  // (0, 10), 1 then 5 at (0, -10). Codes 0 and 7 change nothing.
  struct Case {
    std::initializer_list<int> ops;
    int x, y;
  } cases[] = {
      {{}, 10, 0},      {{1}, 0, -10},   {{1, 1}, -10, 0}, {{5, 1}, 0, 10},
      {{1, 5}, 0, -10}, {{6}, 10, 0},    {{1, 1, 1, 1}, 10, 0}, {{1, 0, 7}, 0, -10},
  };
  for (const Case& c : cases) {
    PartRecord p = Part(c.ops);
    std::int32_t x = 10, y = 0;
    TransformPoint(&p, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(OrientationTest, ArcsKeepTheirSweep) {
  // A mirror reverses direction, so the ends also swap: 200 to 300 under code 5 gives 180 - 300 =
  // 240 and 180 - 200 = 340, modulo 360.
  struct Case {
    std::initializer_list<int> ops;
    int a, b, ra, rb;
  } cases[] = {
      {{1}, 0, 90, 90, 180},   {{5}, 0, 90, 90, 180},  {{6}, 0, 90, 270, 0},
      {{1}, 270, 0, 0, 90},    {{1, 1}, 0, 90, 180, 270}, {{5}, 200, 300, 240, 340},
  };
  for (const Case& c : cases) {
    PartRecord p = Part(c.ops);
    std::int32_t a = c.a, b = c.b;
    TransformArc(&p, &a, &b);
    EXPECT_EQ(a, c.ra) << c.a << " " << c.b;
    EXPECT_EQ(b, c.rb) << c.a << " " << c.b;
  }
  EXPECT_EQ(MirrorAngle(0), 180);
  EXPECT_EQ(MirrorAngle(360), 180);
  EXPECT_EQ(MirrorAngle(180), 0);
  EXPECT_EQ(MirrorAngle(90), 90);
  EXPECT_EQ(MirrorAngle(270), 270);
  EXPECT_EQ(MirrorAngle(200), 340);
  EXPECT_EQ(MirrorAngle(400), 400);
}

TEST_F(OrientationTest, PinSideTables) {
  const int rotate[8] = {2, 3, 4, 1, 6, 7, 8, 5};
  const int mirror[8] = {1, 4, 3, 2, 5, 8, 7, 6};
  const int flip[8] = {3, 2, 1, 4, 7, 6, 5, 8};
  for (int side = 1; side <= 8; ++side) {
    PartRecord r = Part({1}), m = Part({5}), f = Part({6});
    std::int32_t a = side, b = side, c = side;
    TransformPinSide(&r, &a);
    TransformPinSide(&m, &b);
    TransformPinSide(&f, &c);
    EXPECT_EQ(a, rotate[side - 1]);
    EXPECT_EQ(b, mirror[side - 1]);
    EXPECT_EQ(c, flip[side - 1]);
  }
}

TEST_F(OrientationTest, TextAnchors) {
  // An anchor flips as 2 - n, so 1 stays. Two quarter turns give 0, 2, 2: the second turn brings
  // the direction back to 0 and flips both anchors.
  struct Case {
    std::initializer_list<int> ops;
    int d, h, v;
    int rd, rh, rv;
  } cases[] = {
      {{1}, 0, 0, 0, 1, 0, 0},       {{1, 1}, 0, 0, 0, 0, 2, 2},    {{1, 1, 1}, 0, 0, 0, 1, 2, 2},
      {{1, 1, 1, 1}, 0, 0, 2, 0, 0, 2}, {{5}, 0, 0, 2, 0, 2, 2},     {{5}, 1, 0, 2, 1, 0, 0},
      {{6}, 1, 0, 2, 1, 2, 2},       {{6}, 0, 1, 0, 0, 1, 2},       {{}, 1, 2, 1, 1, 2, 1},
  };
  for (const Case& c : cases) {
    PartRecord p = Part(c.ops);
    std::int32_t d = c.d, h = c.h, v = c.v;
    TransformTextAnchor(&p, &d, &h, &v);
    EXPECT_EQ(d, c.rd);
    EXPECT_EQ(h, c.rh);
    EXPECT_EQ(v, c.rv);
  }
}

TEST_F(OrientationTest, BoxesStayOrdered) {
  SymbolRecord* s = MakeSymbol("S", 2, "M(0,0)", {-20, -10, 20, 30});
  PartRecord p = Part({1});
  p.symbol = s;
  TransformPartBox(&p);
  EXPECT_EQ(p.box.x1, -10);
  EXPECT_EQ(p.box.y1, -20);
  EXPECT_EQ(p.box.x2, 30);
  EXPECT_EQ(p.box.y2, 20);
  p.orientOps[p.orientCount++] = 5;
  p.orientOps[p.orientCount++] = 6;
  // The whole list runs again from the symbol's box, not from the box computed above.
  TransformPartBox(&p);
  EXPECT_EQ(p.box.x1, -30);
  EXPECT_EQ(p.box.y1, -20);
  EXPECT_EQ(p.box.x2, 10);
  EXPECT_EQ(p.box.y2, 20);
  // Without operations the box stays as it is; a reset always recomputes.
  PartRecord q = Part({});
  q.symbol = s;
  q.box = {1, 2, 3, 4};
  TransformPartBox(&q);
  EXPECT_EQ(q.box.x2, 3);
  ResetOrientation(&p);
  EXPECT_EQ(p.orientCount, 0);
  EXPECT_EQ(p.box.x1, -20);
  EXPECT_EQ(p.box.y2, 30);
}

}  // namespace
