// Drawing the page's objects other than parts (part_drawing.h draws those):
// wires, junction dots, node labels, text objects and boxes, subcircuit
// block frames and graphics, into gDrawDC; and the redrawer that draws one of
// them again at once on the drawing window (object_redraw.h).
#pragma once

#include "schematic/model/graphics_objects.h"
#include "schematic/model/object_redraw.h"

struct JunctionRecord;
struct NodeLabelRecord;
struct SubcktRecord;
struct TextRecord;
struct WireRecord;

void DrawWire(const WireRecord* wire);

// A dot at (x, y) in schematic units: a filled circle, or a 2 x 2 hollow
// square when the radius comes to one device unit.
void DrawJunction(int x, int y, int colour);
void RedrawJunction(const JunctionRecord* dot);

// The name's extent in the part font, device units (needs gDrawDC).
void MeasureNodeLabel(const NodeLabelRecord* label, int* outWidth, int* outHeight);
// The name with its base line at (x, y); colour 3 draws its outline.
void DrawNodeLabel(const NodeLabelRecord* label, int colour);
void RedrawNodeLabel(const NodeLabelRecord* label);

void DrawTextObject(TextRecord* text);
void MeasureTextBox(TextRecord* text);
void DrawTextBox(TextRecord* text);
void RedrawTextObject(TextRecord* text);

// The dashed frame, the name above its top-left corner and the description
// under its bottom edge, when the frame is shown and in view.
void DrawSubcktBlock(const SubcktRecord* record, int colour);

// Draws the graphic in its current colour into gDrawDC.
void DrawGraphic(const GraphicRecord& graphic);

// The redrawer SetSheetDrawTarget installs: the objects drawn through the
// drawing window's target.
ObjectRedrawer* SheetObjectRedrawer();
