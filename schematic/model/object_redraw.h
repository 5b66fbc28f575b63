// What the page's objects ask of the drawing: an object whose look changed
// (selected or unselected) drawn again at once on the drawing window without
// a full paint, and a node label's name measured in the part font.
//
// The drawing answers once the program gives it the window's target:
// SetSheetDrawTarget (schematic/drawing/part_drawing.h) installs the
// drawing's own redrawer with the target and takes it away with it. Without
// one nothing is drawn and label widths are estimated.
#pragma once

struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct TextRecord;
struct WireRecord;

class ObjectRedrawer {
 public:
  virtual ~ObjectRedrawer() = default;
  virtual void RedrawPart(PartRecord* part) { (void)part; }
  virtual void RedrawWire(const WireRecord* wire) { (void)wire; }
  virtual void RedrawJunction(const JunctionRecord* dot) { (void)dot; }
  virtual void RedrawNodeLabel(const NodeLabelRecord* label) { (void)label; }
  virtual void RedrawTextObject(TextRecord* text) { (void)text; }
  // The width of the label's name on the sheet in schematic units, measured
  // in the part font on the window; false when there is no window.
  virtual bool MeasureNodeLabel(const NodeLabelRecord* label, int* width) { return (void)label, (void)width, false; }
};

// The installed redrawer (a silent one before any is installed).
ObjectRedrawer& CurrentObjectRedrawer();
// Installs redrawer (not owned); null restores the silent default. Returns
// the previous one (null for the default).
ObjectRedrawer* SetObjectRedrawer(ObjectRedrawer* redrawer);
