// The draw commands of a part's symbol drawn through the part's orientation
// and the symbol scale onto the recording target.
#include "schematic/drawing/symbol_command_drawing.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/orientation.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/schematic_fixture.h"

namespace {

// Draws every command of a part's symbol the way the part drawing does.
void DrawPart(const PartRecord* part) {
  DrawSymbolCommand(nullptr, 0, part);
  MoveToSchematic(part->x, part->y);
  for (int i = 0; i < part->symbol->commandCount; ++i) DrawSymbolCommand(&part->symbol->commands[i], 0, part);
}

class DrawSymbolTest : public SchematicFixture {
 protected:
  void SetUp() override {
    SchematicFixture::SetUp();
    View().gDrawDC = &target_;
    SetOutputMapping(1600, 1200, kOutputScreen);
    UpdateViewExtents();
    target_.ClearCalls();
  }
  void TearDown() override {
    View().gDrawDC = nullptr;
    SchematicFixture::TearDown();
  }
  qv::RecordingTarget target_;
};

TEST_F(DrawSymbolTest, OpenArrowHeadHasItsTipAtTheFirstPoint) {
  PartRecord* p = AddPart(MakeSymbol("ARROW", 2, "S(A,2,0,0,16,0)"), "A1", 100, 100);
  DrawPart(p);
  EXPECT_EQ(target_.Drawing(), (std::vector<std::string>{"Line 100 100 116 100", "Line 106 104 100 100",
                                                         "Line 100 100 106 96"}));
}

TEST_F(DrawSymbolTest, FillAppliesToTheNextClosedShapeOnly) {
  PartRecord* p = AddPart(MakeSymbol("BOX", 2, "F();M(0,0);R(0,0,8,8);R(0,0,4,4);C(0,0,0);C(0,0,1)"), "B1", 10, 20);
  p->colour = 12;
  target_.RecordState(true);
  DrawPart(p);
  std::vector<std::string> expected = {
      "Brush solid FF0000", "Rect 10 20 19 29", "Brush solid FFFFFF", "Brush null 000000", "Rect 10 20 15 25",
      "Brush solid FFFFFF", "Brush null 000000", "Pixel 10 20 FF0000", "Brush solid FFFFFF", "Brush null 000000",
      "Rect 9 19 11 21",    "Brush solid FFFFFF"};
  std::vector<std::string> got;
  for (const std::string& c : target_.Calls())
    if (c.rfind("Brush", 0) == 0 || c.rfind("Rect", 0) == 0 || c.rfind("Pixel", 0) == 0) got.push_back(c);
  EXPECT_EQ(got, expected);
}

TEST_F(DrawSymbolTest, ShapesFollowTheOrientationAndSymbolScale) {
  SymbolRecord* s = MakeSymbol("ARC", 2, "A(16,0,8,4,0,90);E(16,0,8,4);P(3,0,0,16,0,16,8);Z(2,4,4,8,8)");
  PartRecord* p = AddPart(s, "X1", 100, 100);
  p->orientCount = 1;
  p->orientOps[0] = kOrientRotate;  // (16, 0) goes to (0, -16)
  Doc().gSymbolScale = 2;
  DrawPart(p);
  EXPECT_EQ(target_.Drawing(),
            (std::vector<std::string>{"Arc 92 52 109 85 90 180",  // radii swapped by the quarter turn
                                      "Ellipse 84 60 117 77",    // an ellipse keeps its radii
                                      "Polygon 100 100 100 68 116 68", "Line 100 100 108 92", "Line 108 92 116 84"}));
}

// An arc's angles are the rays through its ends: on an ellipse the target
// gets the angles of the circle it stretches, so the drawn ends lie on those
// rays (the front arcs of an OR gate meet at its tip).
TEST_F(DrawSymbolTest, EllipticArcEndsLieOnTheirRays) {
  struct Case {
    const char* text;
    double ray1, ray2;
  };
  const Case cases[] = {{"A(0,0,32,64,50,90)", 50, 90}, {"A(0,0,32,64,270,312)", 270, 312},
                        {"A(0,0,64,32,20,160)", 20, 160}, {"A(0,0,16,16,30,60)", 30, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    target_.ClearCalls();
    DrawPart(AddPart(MakeSymbol("ARC", 2, c.text), "X1", 200, 200));
    const std::vector<std::string> arcs = target_.CallsOf("Arc");
    ASSERT_EQ(arcs.size(), 1u);
    double l, t, r, b, a1, a2;
    ASSERT_EQ(std::sscanf(arcs[0].c_str(), "Arc %lf %lf %lf %lf %lf %lf", &l, &t, &r, &b, &a1, &a2), 6);
    const double rx = (r - l) / 2, ry = (b - t) / 2;
    auto ray = [&](double degrees) {
      const double p = degrees * M_PI / 180.0;
      double angle = std::atan2(ry * std::sin(p), rx * std::cos(p)) * 180.0 / M_PI;
      return angle < 0 ? angle + 360 : angle;
    };
    EXPECT_NEAR(ray(a1), c.ray1, 1.0);
    EXPECT_NEAR(ray(a2), c.ray2, 1.0);
  }
}

TEST_F(DrawSymbolTest, PartTextsFollowKeysShowFlagsAndAnchors) {
  SymbolRecord* s = MakeSymbol("T", 2, "L(R,0,0,-20,0,2);L(V,0,0,20,1,1);L(P,0,0,40);L(2,0,0,60);O(1,1)");
  PartRecord* p = AddPart(s, "R7", 100, 100);
  std::strcpy(p->value, "4k7");
  p->paramLines[1] = strdup("shown?");
  p->showFlags[1] = 0;
  int charHeight = View().gFontState.charHeightSch;
  DrawPart(p);
  // Parameter line 2 is present but hidden: neither P nor 2 draws it.
  EXPECT_EQ(target_.CallsOf("Text"),
            (std::vector<std::string>{"Text 100 80 left top \"R7\"",
                                      "Text 100 " + std::to_string(120 + charHeight * 3 / 10) +
                                          " centre baseline \"4k7\""}));
  EXPECT_EQ(DrawSymbolCommand(&s->commands[4], 0, p), -2);  // O is not drawn
  p->showFlags[1] = 1;
  target_.ClearCalls();
  DrawPart(p);
  EXPECT_EQ(target_.CallsOf("Text").size(), 4u);
  // Turned a quarter, the reference reads upwards.
  p->orientCount = 1;
  p->orientOps[0] = kOrientRotate;
  target_.ClearCalls();
  target_.RecordState(true);
  DrawSymbolCommand(&s->commands[0], 0, p);
  EXPECT_EQ(target_.CallsOf("Text"), (std::vector<std::string>{"Text 80 100 left top \"R7\""}));
  EXPECT_EQ(View().gDrawDC->Font().escapement, 900);
  target_.ClearCalls();
  DrawSymbolCommand(&s->commands[0], 1, p);
  EXPECT_TRUE(target_.CallsOf("Text").empty());
}

// The font of a text whose size word holds more than any file or library
// gives is the font of the largest size, not an overflowed one.
TEST_F(DrawSymbolTest, HugeTextSizeDrawsAtTheLargestSize) {
  SymbolRecord* s = MakeSymbol("BIG", 2, "T(Big,0,100)");
  PartRecord* p = AddPart(s, "U1", 100, 100);
  auto fontOf = [&](int size) {
    s->commands[0].params[1] = size;
    target_.ClearCalls();
    target_.RecordState(true);
    DrawSymbolCommand(&s->commands[0], 0, p);
    std::vector<std::string> fonts = target_.CallsOf("Font");
    return fonts.empty() ? std::string() : fonts.front();
  };
  const std::string largest = fontOf(kMaxStoredTextSize);
  ASSERT_FALSE(largest.empty());
  EXPECT_EQ(fontOf(2000000000), largest);
}

}  // namespace
