// The page's objects other than parts drawn onto the recording target:
// wires, junction dots, node labels, texts and boxes, subcircuit block frames
// and graphics.
#include "schematic/drawing/object_drawing.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "tests/schematic/object_fixture.h"

namespace {

// Calls the drawing functions for single page objects and compares the lines they leave on a
// recording target. Most tests point gDrawDC at a local target and set it back to null at their
// end, because the target dies with the test body and this class has no tear-down of its own.
// Wires take the other path, through the window's target. Expected coordinates equal schematic
// units while the scale is 1 and the view origin is zero, so tests that change either one check
// the shifted or scaled result.
class ObjectDrawingTest : public ObjectFixture {
 protected:
  static SubcktRecord* NewBlock(const char* name) {
    SubcktRecord* b = NewSubckt();
    // A name longer than the field is cut and still ends with a zero byte.
    std::snprintf(b->name, sizeof b->name, "%s", name);
    return b;
  }
};

TEST_F(ObjectDrawingTest, WireDrawnThroughTheWindowTarget) {
  qv::RecordingTarget target;
  WireRecord* w = AddWire(8, 16, 8, 64);
  w->colour = 12;
  DrawWire(w);  // no window: nothing happens
  SetSheetDrawTarget(&target);
  target.ClearCalls();
  DrawWire(w);
  EXPECT_EQ(target.CallsOf("Line"), (std::vector<std::string>{"Line 8 16 8 64"}));
  EXPECT_EQ(target.CallsOf("Pen").back(), "Pen solid 1 FF0000");
  // DrawWire uses the window's target for the one wire and leaves gDrawDC null, so the call works
  // outside a paint.
  EXPECT_EQ(View().gDrawDC, nullptr);
}

TEST_F(ObjectDrawingTest, DotsAndLabelsDrawnThroughTheDrawingContext) {
  qv::RecordingTarget target;
  View().gDrawDC = &target;
  DrawJunction(100, 100, 12);
  // The radius is 3 units, so the box runs from 97 to 103 about the centre.
  EXPECT_EQ(target.Drawing(), (std::vector<std::string>{"Ellipse 97 97 103 103"}));
  EXPECT_EQ(target.CallsOf("Brush").front(), "Brush solid FF0000");
  target.ClearCalls();
  View().gDrawScale = {0.25, 0.25};  // the radius comes to less than a device unit
  DrawJunction(100, 100, 12);
  // The centre comes to 25 and the radius to 3 * 0.25 = 0.75. Too small for a circle, the dot
  // becomes a hollow rectangle reaching one device unit to each side, which keeps it visible.
  EXPECT_EQ(target.Drawing(), (std::vector<std::string>{"Rect 24 24 26 26"}));
  EXPECT_NE(target.CallsOf("Brush").front().find("null"), std::string::npos);
  View().gDrawScale = {1.0, 1.0};
  target.ClearCalls();
  NodeLabelRecord* label = AddLabel("OUT", 50, 200, 30);
  DrawNodeLabel(label, 9);
  EXPECT_EQ(target.CallsOf("Text"), (std::vector<std::string>{"Text 50 200 left baseline \"OUT\""}));
  target.ClearCalls();
  DrawNodeLabel(label, 3);
  // In colour 3 the label is drawn as a dotted box without its text: from 50 to 50 + 30 across,
  // and 8 units above and below y = 200.
  EXPECT_EQ(target.Drawing(), (std::vector<std::string>{"Rect 50 192 80 208"}));
  EXPECT_NE(target.CallsOf("Pen").back().find("dot"), std::string::npos);
  View().gDrawDC = nullptr;
}

TEST_F(ObjectDrawingTest, TextDrawnAtItsBaseLineOrInItsBox) {
  qv::RecordingTarget target;
  View().gDrawDC = &target;
  TextRecord* t = AddText("Hello", 0, 0);
  t->x = 40;
  t->y = 100;
  DrawTextObject(t);
  EXPECT_EQ(target.CallsOf("Text"), (std::vector<std::string>{"Text 40 100 left baseline \"Hello\""}));
  // Drawing also stores the measured size in the record, so the extents are not filled in until a
  // text has been drawn once.
  EXPECT_GT(t->extentX2, 0);  // measured on the screen
  target.ClearCalls();
  t->colour = 3;
  t->extentY1 = -20;
  t->extentX2 = 50;
  DrawTextObject(t);
  // In colour 3 the box comes from the stored extents, taken relative to the text's position: 40 +
  // 50 = 90 on the right and 100 - 20 = 80 at the top.
  EXPECT_EQ(target.Drawing(), (std::vector<std::string>{"Rect 40 80 90 100"}));
  target.ClearCalls();
  TextRecord* box = AddBox("one\ntwo", 0, 200);
  box->x = 16;
  DrawTextObject(box);
  std::vector<std::string> texts = target.CallsOf("Text");
  // Each line of a box is a text call of its own. The first starts at the box's corner, 16, 200,
  // and a single frame goes round both.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].substr(0, 11), "Text 16 200");
  EXPECT_NE(texts[1].find("\"two\""), std::string::npos);
  EXPECT_EQ(target.CallsOf("Rect").size(), 1u);
  EXPECT_GT(box->extentX2, 0);
  EXPECT_GT(box->extentY2, 0);
  target.ClearCalls();
  AddText("", 0, 0);
  // The record just added is the last in the list. An empty text draws neither letters nor frame.
  DrawTextObject(Doc().gTextListTail);
  EXPECT_TRUE(target.Drawing().empty());
  View().gDrawDC = nullptr;
}

TEST_F(ObjectDrawingTest, BlockDrawnOnlyWhenShownAndInView) {
  qv::RecordingTarget target;
  View().gDrawDC = &target;
  // No output mapping is run in this test, so the far edges of the view, which decide whether a
  // block is visible, are set by hand.
  View().gDrawState.viewRight = 1600;
  View().gDrawState.viewBottom = 1200;
  SubcktRecord* b = NewBlock("AMP");
  b->areaX1 = 100, b->areaY1 = 200, b->areaX2 = 300, b->areaY2 = 400;
  DrawSubcktBlock(b, 12);
  EXPECT_TRUE(target.Drawing().empty());  // no border
  b->drawBorder = 1;
  b->description = DuplicateString("gain stage");
  DrawSubcktBlock(b, 12);
  std::vector<std::string> drawn = target.Drawing();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], "Rect 100 200 300 400");
  EXPECT_EQ(drawn[1].substr(0, 9), "Text 100 ");
  EXPECT_NE(drawn[1].find("left bottom \"AMP\""), std::string::npos);
  EXPECT_NE(drawn[2].find("centre top \"gain stage\""), std::string::npos);
  // The description is centred on the block, (100 + 300) / 2 = 200, while the name starts at the
  // left edge.
  EXPECT_EQ(drawn[2].substr(0, 9), "Text 200 ");
  EXPECT_NE(target.CallsOf("Pen").front().find("dash"), std::string::npos);
  target.ClearCalls();
  // The area ends at x = 300, short of the view's left edge at 400, so the whole block is skipped,
  // texts included.
  View().gViewOrigin = {400, 0};  // the area lies left of the view
  DrawSubcktBlock(b, 12);
  EXPECT_TRUE(target.Drawing().empty());
  View().gViewOrigin = {0, 0};
  // With both x values at 100 the area has no width, and a block without an area is not drawn even
  // with its border switched on.
  b->areaX2 = 100;
  DrawSubcktBlock(b, 12);
  EXPECT_TRUE(target.Drawing().empty());
  View().gDrawDC = nullptr;
}

TEST_F(ObjectDrawingTest, GraphicsDrawnEachKindInItsColour) {
  qv::RecordingTarget target;
  View().gDrawDC = &target;
  SetOutputMapping(1600, 1200, kOutputBitmap);
  target.ClearCalls();
  // The kind is left at its default, which draws a line, as the first recorded call shows.
  GraphicRecord line;
  line.x1 = 10, line.y1 = 20, line.x2 = 110, line.y2 = 20;
  line.colour = 12;
  GraphicRecord rect;
  rect.kind = kGraphicRectangle;
  rect.x1 = 10, rect.y1 = 10, rect.x2 = 51, rect.y2 = 31;
  GraphicRecord circle;
  circle.kind = kGraphicCircle;
  circle.refX = 100, circle.refY = 100;
  circle.x1 = 80, circle.y1 = 80, circle.x2 = 120, circle.y2 = 120;
  DrawGraphic(line);
  DrawGraphic(rect);
  DrawGraphic(circle);
  std::vector<std::string> drawing = target.Drawing();
  ASSERT_EQ(drawing.size(), 3u);
  int ax, ay, bx, by;
  // The expected ends come from the same conversion that the drawing uses, so the check holds
  // whatever scale the bitmap mapping chose.
  SchematicToDevice(10, 20, &ax, &ay);
  SchematicToDevice(110, 20, &bx, &by);
  EXPECT_EQ(drawing[0], "Line " + std::to_string(ax) + " " + std::to_string(ay) + " " + std::to_string(bx) + " " +
                            std::to_string(by));
  EXPECT_EQ(drawing[1].rfind("Rect ", 0), 0u);
  EXPECT_EQ(drawing[2].rfind("Ellipse ", 0), 0u);
  // Rectangles and circles are hollow; the brush in use before comes back.
  std::vector<std::string> brushes = target.CallsOf("Brush");
  ASSERT_GE(brushes.size(), 2u);
  EXPECT_EQ(brushes[0].rfind("Brush null", 0), 0u);
  // After the last graphic the pen has colour 0, so the line's colour 12 does not carry over to
  // what is drawn next.
  EXPECT_EQ(target.Pen().colour, GetDrawColour(0));
  std::vector<std::string> pens = target.CallsOf("Pen");
  ASSERT_FALSE(pens.empty());
  EXPECT_NE(pens.front().find(qv::ColourHex(GetDrawColour(12))), std::string::npos);
}

}  // namespace
