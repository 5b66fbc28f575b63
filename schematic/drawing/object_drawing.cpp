/*
 * Draws wires, junction dots, node labels, texts, block frames and graphics into gDrawDC,
 * converting schematic units to device units on the way. The plain drawing calls use the target a
 * paint has set and return at once when there is none; the redraw calls, and DrawWire, borrow the
 * window's target through AcquireDrawingDC and leave gDrawDC null afterwards, so they must not run
 * inside a paint. SheetRedrawer hands the model's redraw requests to these calls. Hollow shapes
 * use a null brush, and the brush found before is put back.
 */
#include "schematic/drawing/object_drawing.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "common/draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"

namespace {

// The colour that marks an object being placed or moved.
constexpr int kMovingColour = 3;

// A box keeps its text in boxLines, which may be null; other texts use the record's own text
// field.
bool HasNothingToShow(const TextRecord* text) {
  if (text->boxFlag) return !text->boxLines || !text->boxLines[0];
  return !text->text[0];
}

void DrawOutline(const TextRecord* text) {
  int left;
  int top;
  int right;
  int bottom;
  // Extents are offsets from the text's position, so the outline follows the text as it moves.
  SchematicToDevice(text->x + text->extentX1, text->y + text->extentY1, &left, &top);
  SchematicToDevice(text->x + text->extentX2, text->y + text->extentY2, &right, &bottom);
  SetPen(2, ScalePenWidth(1), kMovingColour);
  qv::BrushSpec previous = View().gDrawDC->Brush();
  View().gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
  View().gDrawDC->DrawRectangle({left, top, right, bottom});
  View().gDrawDC->SetBrush(previous);
}

class SheetRedrawer : public ObjectRedrawer {
 public:
  // The :: is needed where the method has the same name as the free function: without it the
  // method would call itself.
  void RedrawPart(PartRecord* part) override { ::RedrawPart(part); }
  void RedrawWire(const WireRecord* wire) override { DrawWire(wire); }
  void RedrawJunction(const JunctionRecord* dot) override { ::RedrawJunction(dot); }
  void RedrawNodeLabel(const NodeLabelRecord* label) override { ::RedrawNodeLabel(label); }
  void RedrawTextObject(TextRecord* text) override { ::RedrawTextObject(text); }
  bool MeasureNodeLabel(const NodeLabelRecord* label, int* width) override {
    // With no window the width is left untouched and the caller is told so by false.
    if (!AcquireDrawingDC()) return false;
    int w;
    int h;
    ::MeasureNodeLabel(label, &w, &h);
    DeviceToSchematicDX(w, width);
    ReleaseDrawingDC();
    return true;
  }
};

}  // namespace

// ---- Wires ----

void DrawWire(const WireRecord* wire) {
  if (!AcquireDrawingDC()) return;
  DrawLineDelta(wire->x1, wire->y1, wire->dx, wire->dy, wire->colour);
  ReleaseDrawingDC();
}

// ---- Junction dots ----

void DrawJunction(int x, int y, int colour) {
  if (!View().gDrawDC) return;
  int r;
  SchematicToDeviceDX(kJunctionRadius * Doc().gSymbolScale, &r);
  // Keeps a dot visible at small zoom: a radius that comes to 0 is drawn as the small square.
  if (r < 1) r = 1;
  int dx;
  int dy;
  SchematicToDevice(x, y, &dx, &dy);
  qv::BrushSpec previous = View().gDrawDC->Brush();
  SetPen(0, ScalePenWidth(1), colour);
  if (r == 1) {
    View().gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
    View().gDrawDC->DrawRectangle({dx - 1, dy - 1, dx + 1, dy + 1});
  } else {
    View().gDrawDC->SetBrush({qv::BrushStyle::Solid, GetDrawColour(colour)});
    DrawDot(dx, dy, r);
  }
  View().gDrawDC->SetBrush(previous);
}

void RedrawJunction(const JunctionRecord* dot) {
  if (!AcquireDrawingDC()) return;
  DrawJunction(dot->x, dot->y, dot->colour);
  ReleaseDrawingDC();
}

// ---- Node labels ----

void MeasureNodeLabel(const NodeLabelRecord* label, int* outWidth, int* outHeight) {
  *outWidth = 0;
  *outHeight = 0;
  if (!View().gDrawDC || !label->name[0]) return;
  ResetPartFont();
  // Measured in the part font DrawNodeLabel uses, so that the width matches the drawn name.
  qv::TextSize size = View().gDrawDC->TextExtent(label->name);
  *outWidth = size.width;
  *outHeight = size.height;
}

void DrawNodeLabel(const NodeLabelRecord* label, int colour) {
  if (!View().gDrawDC) return;
  // A label being moved is drawn as a frame only: at y 100 with a band of 10 it runs from 90 to
  // 110.
  if (colour == 3) {
    int h = NodeLabelBandHeight();
    int left;
    int top;
    int right;
    int bottom;
    SchematicToDevice(label->x, label->y - h, &left, &top);
    SchematicToDevice(label->x + label->width, label->y + h, &right, &bottom);
    SetPen(2, ScalePenWidth(1), 3);
    qv::BrushSpec previous = View().gDrawDC->Brush();
    View().gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
    View().gDrawDC->DrawRectangle({left, top, right, bottom});
    View().gDrawDC->SetBrush(previous);
    return;
  }
  ResetPartFont();
  SetTextColour(colour);
  int dx;
  int dy;
  SchematicToDevice(label->x, label->y, &dx, &dy);
  View().gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Baseline);
  NotePageText(dx, dy, label->name);
  View().gDrawDC->DrawText(dx, dy, label->name);
}

void RedrawNodeLabel(const NodeLabelRecord* label) {
  if (!AcquireDrawingDC()) return;
  DrawNodeLabel(label, label->colour);
  ReleaseDrawingDC();
}

// ---- Text objects and boxes ----

void DrawTextObject(TextRecord* text) {
  if (!View().gDrawDC || HasNothingToShow(text)) return;
  // Tested before boxFlag, so a moving box is drawn as an outline too and is not measured again.
  if (text->colour == kMovingColour) {
    DrawOutline(text);
    return;
  }
  if (text->boxFlag) {
    DrawTextBox(text);
    return;
  }
  SetFontSize(TextFontSize(text));
  SetTextColour(text->colour);
  int dx;
  int dy;
  SchematicToDevice(text->x, text->y, &dx, &dy);
  View().gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Baseline);
  NotePageText(dx, dy, text->text);
  View().gDrawDC->DrawText(dx, dy, text->text);
  // The stored right edge follows the screen font only; printing and export leave it alone, as
  // view tests and outlines rely on it.
  if (View().gOutputMode == kOutputScreen && View().gDrawDC->CanMeasureText()) {
    int width;
    DeviceToSchematicDX(View().gDrawDC->TextExtent(text->text).width, &width);
    text->extentX2 = width;
  }
}

void MeasureTextBox(TextRecord* text) {
  // Cleared first, so that an empty box ends with no extent instead of an old one.
  text->extentX1 = text->extentY1 = text->extentX2 = text->extentY2 = 0;
  if (!text->boxLines || !text->boxLines[0]) return;
  SetFontSize(TextFontSize(text));
  int width;
  int height;
  MeasureText(text->boxLines, &width, &height);
  text->extentX2 = width;
  text->extentY2 = height;
}

void DrawTextBox(TextRecord* text) {
  if (!View().gDrawDC) return;
  // Has to come first: it refreshes the extents the frame is built from and selects the font for
  // the lines.
  MeasureTextBox(text);
  if (!text->boxLines) return;
  int left;
  int top;
  int right;
  int bottom;
  SchematicToDevice(text->x, text->y, &left, &top);
  SchematicToDevice(text->x + text->extentX2, text->y + text->extentY2, &right, &bottom);
  int cw = View().gFontState.charWidth;
  int ch = View().gFontState.charHeight;
  SetPen(0, ScalePenWidth(1), text->colour);
  // With characters 8 wide and 16 high the frame stands 4 off on the left and 8 on the other
  // sides.
  View().gDrawDC->DrawRectangle({left - cw / 2, top - ch / 2, right + cw, bottom + ch / 2});
  if (View().gOutputMode == kOutputMetafile) return;
  SetTextColour(text->colour);
  View().gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Top);
  int lineHeight = View().gDrawDC->Metrics().height;
  std::string_view all(text->boxLines);
  int y = top;
  std::size_t start = 0;
  // An empty line draws nothing but still moves y: A, a blank line and B from top 40 with a line
  // height of 15 put B at 70. After a trailing line break start equals the size, which substr
  // accepts.
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty()) {
      NotePageText(left, y, line);
      View().gDrawDC->DrawText(left, y, line);
    }
    y += lineHeight;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void RedrawTextObject(TextRecord* text) {
  if (!AcquireDrawingDC()) return;
  DrawTextObject(text);
  ReleaseDrawingDC();
}

// ---- Subcircuit blocks ----

void DrawSubcktBlock(const SubcktRecord* r, int colour) {
  if (!View().gDrawDC || !r || r->drawBorder != 1) return;
  if (r->areaX1 >= r->areaX2 || r->areaY1 >= r->areaY2) return;
  if (r->areaX2 < View().gViewOrigin.x || r->areaX1 > View().gDrawState.viewRight || r->areaY2 < View().gViewOrigin.y ||
      r->areaY1 > View().gDrawState.viewBottom)
    return;
  SetPen(1, 1, colour);
  qv::BrushSpec previous = View().gDrawDC->Brush();
  // The blocks are painted over parts and wires, so the inside stays unfilled.
  View().gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
  int left;
  int top;
  int right;
  int bottom;
  SchematicToDevice(r->areaX1, r->areaY1, &left, &top);
  SchematicToDevice(r->areaX2, r->areaY2, &right, &bottom);
  View().gDrawDC->DrawRectangle({left, top, right, bottom});
  View().gDrawDC->SetBrush(previous);
  // A fifth larger than the reference size, cut to a whole number: 12 gives 14.
  SetFontSize(static_cast<int>(1.2 * View().gFontState.referenceSize));
  SetTextColour(colour);
  SetTextAlignment(0, 0);
  // Both texts keep a quarter line of distance, here in schematic units and for the description in
  // device units.
  DrawTextAt(r->areaX1, r->areaY1 - View().gFontState.charHeightSch / 4, r->name);
  if (r->description && r->description[0]) {
    View().gDrawDC->MoveTo((left + right) / 2, bottom + View().gFontState.charHeight / 4);
    SetTextAlignment(1, 2);
    DrawTextAtCurrent(r->description);
  }
  ResetFontMetrics();
}

// ---- Graphics ----

void DrawGraphic(const GraphicRecord& g) {
  if (!View().gDrawDC) return;
  SetPen(0, ScalePenWidth(1), g.colour);
  switch (g.kind) {
    case kGraphicLine:
      MoveToSchematic(g.x1, g.y1);
      LineToSchematic(g.x2, g.y2);
      return;
    case kGraphicRectangle:
    case kGraphicCircle: {
      qv::BrushSpec saved = View().gDrawDC->Brush();
      View().gDrawDC->SetBrush({qv::BrushStyle::Null, {}});
      if (g.kind == kGraphicRectangle) {
        int ax, ay, bx, by;
        SchematicToDevice(g.x1, g.y1, &ax, &ay);
        SchematicToDevice(g.x2, g.y2, &bx, &by);
        View().gDrawDC->DrawRectangle({ax, ay, bx, by});
      } else {
        int cx, cy, rx, ry;
        SchematicToDevice(g.refX, g.refY, &cx, &cy);
        // The radius is the horizontal distance from the centre alone: refX 100 and x1 70 give 30.
        // It is scaled for x and y separately, so ry may differ from rx in device units.
        SchematicToDeviceDX(std::abs(g.refX - g.x1), &rx);
        SchematicToDeviceDY(std::abs(g.refX - g.x1), &ry);
        ry = std::abs(ry);
        View().gDrawDC->DrawEllipse({cx - rx, cy - ry, cx + rx, cy + ry});
      }
      View().gDrawDC->SetBrush(saved);
      return;
    }
    default: return;
  }
}

ObjectRedrawer* SheetObjectRedrawer() {
  // One shared object without state; callers get a pointer they must not delete.
  static SheetRedrawer redrawer;
  return &redrawer;
}
