/*
 * Checks how selected page objects are counted, cleared and located, and what is left once the
 * page is freed. The fixture's helpers create the objects; the tests then write selected flags,
 * colours and selection pointers straight into the records and into Doc() and View(), so no mouse
 * handling takes part. Results are read back from that same shared state.
 */
#include "schematic/model/selection.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_objects.h"
#include "tests/schematic/object_fixture.h"

namespace {

using SelectionTest = ObjectFixture;

// Text and graphics return to the normalColour stored in each of them, while parts, wires,
// junctions and labels take the view's drawing colours.
TEST_F(SelectionTest, ClearGivesEveryObjectItsColourBack) {
  PartRecord* r = AddResistor("R1", 0, 0);
  WireRecord* w = AddWire(0, 0, 40, 0);
  JunctionRecord* dot = AddDot(40, 0);
  NodeLabelRecord* label = AddLabel("A", 0, 0);
  TextRecord* text = NewTextObject();
  text->normalColour = 5;
  GraphicRecord* g = AppendGraphic();
  g->normalColour = 6;
  for (auto* s : {&r->selected, &w->selected, &dot->selected, &label->selected, &text->selected, &g->selected})
    *s = 1;
  r->colour = w->colour = dot->colour = label->colour = text->colour = g->colour = 12;
  AddWire(0, 40, 40, 40);  // not selected
  // The call also stores its result in View().gSelectedCount. Six objects are selected, but the
  // graphic is left out here, while ClearSelection below returns 6 with it.
  EXPECT_EQ(CountSelectedObjects(), 5);  // graphics are not counted
  EXPECT_EQ(View().gSelectedCount, 5);
  // Until gSubcktOpen is set further down, clearing takes the current circuit from this block back
  // to the top one.
  SubcktRecord* block = NewSubckt();
  Doc().gCurrentCircuit = block;
  Doc().gSelectedWire = w;
  View().gPlacementBox.state = 2;
  View().gSelectMode = 3;
  EXPECT_EQ(ClearSelection(), 6);
  EXPECT_EQ(r->colour, View().gDrawColours.parts);
  EXPECT_EQ(w->colour, View().gDrawColours.wires);
  EXPECT_EQ(dot->colour, View().gDrawColours.junctions);
  EXPECT_EQ(label->colour, View().gDrawColours.labels);
  EXPECT_EQ(text->colour, 5);
  EXPECT_EQ(g->colour, 6);
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_EQ(Doc().gSelectedWire, nullptr);
  EXPECT_EQ(Doc().gCurrentCircuit, top_);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  EXPECT_EQ(View().gSelectMode, 0);
  // An open subcircuit stays the circuit being edited.
  Doc().gCurrentCircuit = block;
  Doc().gSubcktOpen = 1;
  ClearSelection();
  EXPECT_EQ(Doc().gCurrentCircuit, block);
}

TEST_F(SelectionTest, PositionOfTheSingleSelectedObject) {
  int x = 0, y = 0;
  EXPECT_EQ(GetSelectedObjectPosition(&x, &y), 0);
  GraphicRecord* g = AppendGraphic();
  g->selected = 1;
  g->refX = 30, g->refY = 40;
  EXPECT_EQ(GetSelectedObjectPosition(&x, &y), 1);
  EXPECT_EQ(x, 30);
  AppendGraphic()->selected = 1;  // two graphics: no single one
  EXPECT_EQ(GetSelectedObjectPosition(&x, &y), 0);
  // The label pointer gives an answer although two graphics are still selected.
  Doc().gSelectedLabel = AddLabel("A", 8, 16);
  EXPECT_EQ(GetSelectedObjectPosition(&x, &y), 1);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 16);
  // gSelectedLabel still points to the label at 8, so the 64 shows that the part is taken first.
  Doc().gSelectedPart = AddResistor("R1", 64, 80);
  EXPECT_EQ(GetSelectedObjectPosition(&x, &y), 1);
  EXPECT_EQ(x, 64);
}

// The five object counters drop to 0 and the pending placement is dropped too, but the graphic
// stays counted.
TEST_F(SelectionTest, FreeingThePageKeepsGraphics) {
  AddResistor("R1", 0, 0)->selected = 1;
  AddWire(0, 0, 40, 0);
  AddDot(40, 0);
  AddLabel("A", 0, 0);
  NewTextObject()->boxLines = nullptr;
  AppendGraphic();
  View().gPendingPart.netlistTemplate = static_cast<char*>(std::malloc(8));
  View().gSelectMode = 4;
  View().gPlacementBox.state = 1;
  FreeAllPageObjects();
  EXPECT_EQ(Doc().gPartCount + Doc().gWireCount + Doc().gJunctionCount + Doc().gLabelCount + Doc().gTextCount, 0);
  EXPECT_EQ(Doc().gPartListHead, nullptr);
  EXPECT_EQ(Doc().gGraphicCount, 1);
  EXPECT_EQ(View().gPendingPart.netlistTemplate, nullptr);
  EXPECT_EQ(View().gSelectMode, 0);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  EXPECT_EQ(View().gSelectedCount, 0);
}

}  // namespace
