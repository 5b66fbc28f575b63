#include "schematic/model/graphics_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/memory.h"
#include "common/message_box.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

namespace {

class GraphicsTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the list is freed while the state that holds it
  // still exists.
  void TearDown() override { FreeGraphicsList(); }
  ScopedSchematicState state_;
  // The reference point depends on the kind: a line takes its first end, the others the middle of
  // their box, so 10,10 to 50,40 gives 30,25. The result of AppendGraphic is used unchecked, so
  // this is not for use with a failing allocation.
  static GraphicRecord* Add(int kind, int x1, int y1, int x2, int y2) {
    GraphicRecord* g = AppendGraphic();
    g->kind = kind;
    g->x1 = x1, g->y1 = y1, g->x2 = x2, g->y2 = y2;
    g->refX = kind == kGraphicLine ? x1 : (x1 + x2) / 2;
    g->refY = kind == kGraphicLine ? y1 : (y1 + y2) / 2;
    return g;
  }
  qv::ScopedScriptedMessages ui_;
};

TEST_F(GraphicsTest, NewRecordDefaults) {
  View().gDrawColours.graphics = 5;
  GraphicRecord* g = AppendGraphic();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->penWidth, 1);
  EXPECT_EQ(g->colour, 5);
  EXPECT_EQ(g->normalColour, 5);
  EXPECT_EQ(g->textBlock.words[3], 1);
  EXPECT_EQ(Doc().gGraphicCount, 1);
  // The failed append must leave the list as it was; a count raised ahead of the allocation would
  // be 2 here.
  qv::FailNextAllocations(1);
  EXPECT_EQ(AppendGraphic(), nullptr);
  EXPECT_EQ(Doc().gGraphicCount, 1);
  EXPECT_EQ(ui_->Shown().size(), 1u);  // the out-of-memory box
}

TEST_F(GraphicsTest, DeleteAndArraysKeepTheList) {
  GraphicRecord* a = Add(kGraphicLine, 0, 0, 80, 0);
  GraphicRecord* b = Add(kGraphicRectangle, 10, 10, 50, 40);
  GraphicRecord* c = Add(kGraphicCircle, 0, 0, 20, 20);
  b->text = DuplicateString("note");
  b->selected = 1;
  b->colour = 12;
  // c is the tail, so the tail has to move back to b. The second call finds no such record,
  // answers 0 and leaves the count alone.
  EXPECT_EQ(DeleteGraphic(c), 1);
  EXPECT_EQ(DeleteGraphic(c), 0);
  EXPECT_EQ(Doc().gGraphicListTail, b);
  EXPECT_EQ(Doc().gGraphicCount, 2);

  int count = 0;
  // The copies have their own texts and come out unselected in the normal colour, although b was
  // selected and had colour 12.
  GraphicRecord* array = CopyGraphicsToArray(&count);
  ASSERT_EQ(count, 2);
  EXPECT_NE(array[1].text, b->text);
  EXPECT_STREQ(array[1].text, "note");
  EXPECT_EQ(array[1].selected, 0);
  EXPECT_EQ(array[1].colour, View().gDrawColours.graphics);

  // With the list gone, the array must be able to restore everything from its own memory.
  FreeGraphicsList();
  EXPECT_EQ(Doc().gGraphicListHead, nullptr);
  EXPECT_EQ(Doc().gGraphicCount, 0);
  ASSERT_EQ(AppendGraphicsFromArray(array, count), 1);
  EXPECT_EQ(Doc().gGraphicCount, 2);
  EXPECT_EQ(Doc().gGraphicListTail->kind, kGraphicRectangle);
  EXPECT_STREQ(Doc().gGraphicListTail->text, "note");
  EXPECT_EQ(Doc().gGraphicListTail->next, nullptr);
  FreeGraphicsArray(array, count);
  (void)a;

  FreeGraphicsList();
  // Starts at 5 so that the 0 has to come from the call. A null result has two meanings told apart
  // by the count: 0 for an empty list, -1 for a failed allocation.
  int none = 5;
  EXPECT_EQ(CopyGraphicsToArray(&none), nullptr);
  EXPECT_EQ(none, 0);
  Add(kGraphicLine, 0, 0, 8, 8);
  qv::FailNextAllocations(1);
  EXPECT_EQ(CopyGraphicsToArray(&none), nullptr);
  EXPECT_EQ(none, -1);
}

TEST_F(GraphicsTest, HitTests) {
  GraphicRecord rect;
  rect.kind = kGraphicRectangle;
  rect.x1 = 100, rect.y1 = 100, rect.x2 = 201, rect.y2 = 161;
  EXPECT_TRUE(GraphicHitTest(rect, 150, 104));   // 4 units inside the top edge
  EXPECT_FALSE(GraphicHitTest(rect, 150, 105));  // 5 units inside
  EXPECT_TRUE(GraphicHitTest(rect, 96, 130));
  // The middle of a rectangle is no hit, so objects inside it can still be picked.
  EXPECT_FALSE(GraphicHitTest(rect, 150, 130));

  // A line drawn from lower right to upper left.
  GraphicRecord line;
  line.kind = kGraphicLine;
  line.x1 = 200, line.y1 = 200, line.x2 = 100, line.y2 = 100;
  EXPECT_TRUE(GraphicHitTest(line, 150, 150));
  // Five units straight below the diagonal is only about 3.5 from it; at 170 the distance is about
  // 14.
  EXPECT_TRUE(GraphicHitTest(line, 150, 155));
  EXPECT_FALSE(GraphicHitTest(line, 150, 170));
  GraphicRecord flat = line;
  // A level line has a box without height, so the reach around it alone decides: 202 is in, 203 is
  // out.
  flat.y2 = 200;
  EXPECT_TRUE(GraphicHitTest(flat, 150, 202));
  EXPECT_FALSE(GraphicHitTest(flat, 150, 203));

  GraphicRecord circle;
  circle.kind = kGraphicCircle;
  // The reference point is the centre and the radius is half the box, (140 - 60) / 2 = 40, so
  // 100,62 lies 2 units inside the top.
  circle.refX = 100, circle.refY = 100;
  circle.x1 = 60, circle.y1 = 60, circle.x2 = 140, circle.y2 = 140;
  EXPECT_TRUE(GraphicHitTest(circle, 100, 62));   // near the top compass point
  EXPECT_TRUE(GraphicHitTest(circle, 128, 128));  // on the outline (40 / sqrt 2)
  EXPECT_TRUE(GraphicHitTest(circle, 128, 72));
  EXPECT_FALSE(GraphicHitTest(circle, 100, 100));  // the centre is not the outline
  EXPECT_FALSE(GraphicHitTest(circle, 150, 100));  // outside the box

  Add(kGraphicRectangle, 100, 100, 201, 161);
  View().gCursorPoint = {150, 160};
  EXPECT_EQ(FindGraphicAtCursor(), Doc().gGraphicListHead);
  // Thirty units below the top edge and 31 above the bottom one, out of reach of both.
  View().gCursorPoint = {150, 130};
  EXPECT_EQ(FindGraphicAtCursor(), nullptr);
}

TEST_F(GraphicsTest, InViewTest) {
  GraphicRecord line;
  line.x1 = 300, line.y1 = 900, line.x2 = 100, line.y2 = 500;  // reversed ends
  EXPECT_TRUE(IsGraphicInRect(line, 0, 0, 800, 600));           // crosses the bottom edge
  EXPECT_FALSE(IsGraphicInRect(line, 0, 0, 800, 400));          // below the view
  EXPECT_FALSE(IsGraphicInRect(line, 400, 0, 800, 1000));       // right of it
  // Once its ends are ordered the line covers x 100 to 300 and y 500 to 900, so it shares just the
  // corner point with this view.
  EXPECT_TRUE(IsGraphicInRect(line, 300, 900, 400, 1000));      // touching counts
}

TEST_F(GraphicsTest, RecordImageAndBlockEntryRoundTrip) {
  GraphicRecord g;
  g.kind = kGraphicCircle;
  g.refX = 400, g.refY = 320;
  g.x1 = 360, g.y1 = 280, g.x2 = 440, g.y2 = 360;
  g.points[15] = 7;
  g.reserved72 = 1.5f;
  g.colour = 12, g.normalColour = 4;
  g.text = DuplicateString("first");
  g.textBlock.text = DuplicateString("second");
  g.selected = 1;
  g.next = &g;  // a link in memory never reaches the file

  std::vector<std::uint8_t> image = GraphicRecordImage(g);
  ASSERT_EQ(image.size(), 172u);
  qv::ByteReader r(image);
  EXPECT_EQ(r.I32At(0), kGraphicCircle);
  EXPECT_EQ(r.I32At(8 + 15 * 4), 7);
  EXPECT_EQ(r.I32At(76), 400);
  EXPECT_EQ(r.I32At(96), 360);
  EXPECT_EQ(r.I32At(100), 1);
  EXPECT_EQ(r.I32At(108), 12);
  EXPECT_EQ(r.I32At(112), 4);
  EXPECT_EQ(r.I32At(128), 1);
  EXPECT_EQ(r.I32At(136), 1);
  EXPECT_EQ(r.I32At(136 + 16), 1);
  EXPECT_EQ(r.I32At(164), 1);
  // The word of the next link is written as 0 although g points to itself.
  EXPECT_EQ(r.I32At(168), 0);

  std::FILE* f = std::tmpfile();
  ASSERT_EQ(WriteGraphicEntry(f, g), 0);
  std::fflush(f);
  // A text is stored as a 2-byte length and its characters with the terminator: 172 + 8 for
  // "first", then the 28-byte block + 9 for "second", 217 in all.
  EXPECT_EQ(std::ftell(f), 172 + (2 + 6) + 28 + (2 + 7));
  // A file from elsewhere may hold a next link: it is ignored.
  std::fseek(f, 168, SEEK_SET);
  std::fwrite("\x44\x33\x22\x11", 1, 4, f);
  // Besides going back to the start, this is the repositioning that a C stream needs between a
  // write and a read.
  std::rewind(f);
  GraphicRecord back;
  ASSERT_EQ(ReadGraphicEntry(f, &back), 0);
  EXPECT_EQ(back.next, nullptr);
  EXPECT_STREQ(back.text, "first");
  EXPECT_STREQ(back.textBlock.text, "second");
  back.next = nullptr;
  // A shallow copy that shares its texts with g, so only back and g are freed below.
  GraphicRecord same = g;
  same.next = nullptr;
  EXPECT_EQ(GraphicRecordImage(back), GraphicRecordImage(same));
  FreeGraphicStrings(&back);
  FreeGraphicStrings(&g);
  std::fclose(f);

  // An entry without texts is the image and the block alone; a cut one fails.
  GraphicRecord plain;
  f = std::tmpfile();
  ASSERT_EQ(WriteGraphicEntry(f, plain), 0);
  // 172 + 28: absent texts do not even leave a length word.
  EXPECT_EQ(std::ftell(f), 200);
  std::rewind(f);
  EXPECT_EQ(ReadGraphicEntry(f, &back), 0);
  // The first read used up the file, so this one finds no record.
  EXPECT_EQ(ReadGraphicEntry(f, &back), 254);
  std::fclose(f);
}

}  // namespace
