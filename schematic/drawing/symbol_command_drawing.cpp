/*
 * Draws a symbol one command at a time: points pass through ConvertPoint, and closed shapes are
 * collected in gPoints or given as boxes. State carries over between calls, so commands must
 * arrive in the symbol's order. M sets the target's position, which V and Z draw on from and T
 * writes at. F leaves a pending fill in View().gFillState, which the next closed shape spends
 * through SelectFillBrush and EndFill. A null command clears that state before a new symbol
 * begins.
 */
#include "schematic/drawing/symbol_command_drawing.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"

namespace {

// An arc's angles name the rays from the centre through its ends; the
// drawing target takes the angle of the circle the ellipse is stretched
// from. They differ on an ellipse away from its axes (the curved front of an
// OR gate would not reach its tip).
double EllipseAngle(std::int32_t rayDegrees, int rx, int ry) {
  // On a circle the two angles are the same. A radius of 0 has no usable ellipse, so the ray's
  // angle is kept there too.
  if (rx == ry || rx <= 0 || ry <= 0) return rayDegrees;
  const double ray = rayDegrees * M_PI / 180.0;
  // With rx 20 and ry 10, a ray at 45 degrees becomes atan2(20, 10), about 63.4. A ray at 405
  // gives 63.4 here as well and gets its full turn back below, 423.4.
  double degrees = std::atan2(rx * std::sin(ray), ry * std::cos(ray)) * 180.0 / M_PI;
  // The same turn as the ray, so that the sweep between the ends keeps its
  // length and an arc whose ends are equal stays a whole ellipse.
  degrees += 360.0 * std::round((rayDegrees - degrees) / 360.0);
  return degrees;
}

// Device points of the shape being drawn (a polygon has at most 8).
qv::DevicePoint gPoints[10];

// A point of the part's symbol on the device: symbol scale, orientation,
// part position, zoom.
qv::DevicePoint ConvertPoint(const PartRecord* part, int x, int y) {
  std::int32_t sx = x;
  std::int32_t sy = y;
  // Scaling and turning work about the symbol's own origin, so both must come before the part's
  // position is added.
  ScalePointBySymbolScale(&sx, &sy);
  TransformPoint(part, &sx, &sy);
  qv::DevicePoint d;
  SchematicToDevice(sx + part->x, sy + part->y, &d.x, &d.y);
  return d;
}

int ConvertLengthX(int length) {
  std::int32_t l = length;
  ScaleBySymbolScale(&l);
  int out;
  SchematicToDeviceDX(l, &out);
  return out;
}

int ConvertLengthY(int length) {
  std::int32_t l = length;
  ScaleBySymbolScale(&l);
  int out;
  SchematicToDeviceDY(l, &out);
  return out;
}

// After a closed shape: the brush it replaced goes back, the fill is spent.
void EndFill() {
  // Only these two states mean that SelectFillBrush has saved a brush. In the others
  // gFillSavedBrush may be left from an earlier shape and must not be restored.
  if (View().gFillState == kFillHollow || View().gFillState == kFillSolid) {
    if (View().gDrawDC) View().gDrawDC->SetBrush(View().gFillSavedBrush);
    View().gFillState = kFillIdle;
  }
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The text a part label shows, or null for none.
const char* LabelText(const PartRecord* part, int key) {
  if (key == 0) return part->reference;
  if (key == 1) return part->value;
  // Key 2 stands for the first parameter line that exists. If that line is hidden, nothing is
  // shown; the search doesn't go on to a later line.
  if (key == 2) {
    for (int i = 0; i < 4; ++i)
      if (part->paramLines[i]) return part->showFlags[i] ? part->paramLines[i] : nullptr;
    return nullptr;
  }
  if (key >= 11 && key <= 14) {
    int i = key - 11;
    return part->paramLines[i] && part->showFlags[i] ? part->paramLines[i] : nullptr;
  }
  return nullptr;
}

// Draws the shaft from the tip (params 2 and 3) to the far end (params 4 and 5), then the head at
// the tip. Type 2 has an open head of two strokes; other types have a filled triangle.
void DrawArrow(const DrawCommand* c, const PartRecord* part) {
  int type = c->params[1];
  int x1 = c->params[2];
  int y1 = c->params[3];
  int x2 = c->params[4];
  int y2 = c->params[5];
  qv::DevicePoint tip = ConvertPoint(part, x1, y1);
  qv::DevicePoint end = ConvertPoint(part, x2, y2);
  View().gDrawDC->MoveTo(tip.x, tip.y);
  View().gDrawDC->LineTo(end.x, end.y);
  double dx = x2 - x1;
  double dy = y2 - y1;
  double length = std::sqrt(dx * dx + dy * dy);
  // Tip and end coincide, so there is no direction for a head and the division below would be by
  // zero.
  if (length == 0) return;
  double ux = dx / length;
  double uy = -dy / length;
  double a = type == 2 ? 6 : 4;
  double b = 4;
  // The wings lie a units back along the shaft and b to either side. For a type 2 arrow running
  // from its tip to the right, that is (x1 + 6, y1 + 4) and (x1 + 6, y1 - 4). They are worked out
  // in symbol units and then converted, so the head turns and scales with the part.
  qv::DevicePoint wing1 = ConvertPoint(part, x1 + Round(a * ux + b * uy), y1 + Round(b * ux - a * uy));
  qv::DevicePoint wing2 = ConvertPoint(part, x1 + Round(a * ux - b * uy), y1 + Round(-b * ux - a * uy));
  // The open head leaves the fill state alone, so a pending F still applies to the next closed
  // shape.
  if (type == 2) {
    View().gDrawDC->MoveTo(wing1.x, wing1.y);
    View().gDrawDC->LineTo(tip.x, tip.y);
    View().gDrawDC->LineTo(wing2.x, wing2.y);
    return;
  }
  // A filled head is solid in the part colour whatever F said.
  View().gFillState = kFillPending;
  SelectFillBrush(part->colour);
  gPoints[0] = tip;
  gPoints[1] = wing1;
  gPoints[2] = wing2;
  DrawPolygonPoints(3);
  // Leaves the state idle, so a filled arrow also uses up an F given before it.
  EndFill();
}

}  // namespace

// Saves the brush and replaces it with a solid one if a fill is pending, otherwise with a hollow
// one. Each call needs its EndFill before the next call, or the saved brush is overwritten by the
// shape's own.
void SelectFillBrush(int colourIndex) {
  if (!View().gDrawDC) return;
  View().gFillSavedBrush = View().gDrawDC->Brush();
  if (View().gFillState == kFillPending) {
    View().gDrawDC->SetBrush({qv::BrushStyle::Solid, GetDrawColour(colourIndex)});
    View().gFillState = kFillSolid;
  } else {
    View().gDrawDC->SetBrush({qv::BrushStyle::Null, {}});
    View().gFillState = kFillHollow;
  }
}

// Draws the first n entries of gPoints, which the caller must have filled. n is held to the
// array's size of 10.
void DrawPolygonPoints(int n) {
  if (!View().gDrawDC || n < 1) return;
  if (n > 10) n = 10;
  View().gDrawDC->DrawPolygon(std::span<const qv::DevicePoint>(gPoints, static_cast<std::size_t>(n)));
}

// Returns 0 when the command was handled or skipped, -1 for a null command and -2 for one it can't
// draw. With textsOff set, L and T draw nothing.
int DrawSymbolCommand(const DrawCommand* command, int textsOff, const PartRecord* part) {
  if (!command) {
    View().gFillState = kFillIdle;
    return -1;
  }
  if (!View().gDrawDC || !part) return 0;
  const std::int32_t* p = command->params;
  switch (command->letter) {
    case 'A': {
      qv::DevicePoint c = ConvertPoint(part, p[0], p[1]);
      std::int32_t rx = p[2];
      std::int32_t ry = p[3];
      // The radii are turned like a point, so a quarter turn swaps them. They can come back
      // negative, and only their size is used.
      ScalePointBySymbolScale(&rx, &ry);
      TransformPoint(part, &rx, &ry);
      int drx, dry;
      SchematicToDeviceDX(std::abs(rx), &drx);
      SchematicToDeviceDY(std::abs(ry), &dry);
      std::int32_t a1 = p[4];
      std::int32_t a2 = p[5];
      // The angles take the part's orientation first; EllipseAngle then needs the radii as already
      // turned.
      TransformArc(part, &a1, &a2);
      View().gDrawDC->DrawArc({c.x - drx, c.y - dry, c.x + drx + 1, c.y + dry + 1}, EllipseAngle(a1, drx, dry),
                              EllipseAngle(a2, drx, dry));
      return 0;
    }
    case 'C': {
      qv::DevicePoint c = ConvertPoint(part, p[0], p[1]);
      int r = ConvertLengthX(p[2]);
      SelectFillBrush(part->colour);
      // Zoomed far out, the radius can shrink to 0. A single pixel keeps the circle visible.
      if (r == 0)
        View().gDrawDC->SetPixel(c.x, c.y, GetDrawColour(part->colour));
      else if (r == 1)
        View().gDrawDC->DrawRectangle({c.x - 1, c.y - 1, c.x + 1, c.y + 1});
      else
        View().gDrawDC->DrawEllipse({c.x - r, c.y - r, c.x + r, c.y + r});
      EndFill();
      return 0;
    }
    case 'D':
      for (int i = 0; i < 3; ++i) gPoints[i] = ConvertPoint(part, p[2 * i], p[2 * i + 1]);
      SelectFillBrush(part->colour);
      DrawPolygonPoints(3);
      EndFill();
      return 0;
    case 'E': {
      qv::DevicePoint c = ConvertPoint(part, p[0], p[1]);
      int rx = ConvertLengthX(p[2]);
      int ry = ConvertLengthY(p[3]);
      SelectFillBrush(part->colour);
      View().gDrawDC->DrawEllipse({c.x - rx, c.y - ry, c.x + rx + 1, c.y + ry + 1});
      EndFill();
      return 0;
    }
    // Draws nothing itself. Lines and arcs that come before the next closed shape don't use the
    // fill up.
    case 'F': View().gFillState = kFillPending; return 0;
    case 'L': {
      if (textsOff) return 0;
      std::int32_t x = p[2];
      std::int32_t y = p[3];
      ScalePointBySymbolScale(&x, &y);
      TransformPoint(part, &x, &y);
      std::int32_t dir = p[1] == 1 ? 1 : 0;
      std::int32_t h = p[4];
      std::int32_t v = p[5];
      TransformTextAnchor(part, &dir, &h, &v);
      // Centred part texts sit on their point: base-line text is moved by
      // a third of its height.
      if (dir == 0 && v == 1) y += View().gFontState.charHeightSch * 3 / 10;
      // The height of vertical text runs along x, so the shift goes there: 5 for a height of 18.
      // The tests use dir, h and v as turned by TransformTextAnchor, so that call must come first.
      if (dir == 1 && h == 1) x += View().gFontState.charHeightSch * 3 / 10;
      const char* text = LabelText(part, p[0]);
      if (!text) return 0;
      MoveToSchematic(x + part->x, y + part->y);
      SetFontVertical(dir);
      SetTextAlignment(h, v);
      DrawTextAtCurrent(text);
      return 0;
    }
    case 'M': {
      qv::DevicePoint d = ConvertPoint(part, p[0], p[1]);
      View().gDrawDC->MoveTo(d.x, d.y);
      return 0;
    }
    case 'P': {
      int c = command->paramCount > kMaxDrawParams ? kMaxDrawParams : command->paramCount;
      int n = 0;
      // Two parameters make a point, so 6 give a triangle. The limit on n keeps the writes inside
      // gPoints.
      for (int i = 0; i + 1 < kMaxDrawParams + 1 && i < c && n < 10; i += 2) {
        int y = i + 1 < kMaxDrawParams ? p[i + 1] : 0;
        gPoints[n++] = ConvertPoint(part, p[i], y);
      }
      SelectFillBrush(part->colour);
      DrawPolygonPoints(n);
      EndFill();
      return 0;
    }
    case 'R': {
      qv::DevicePoint a = ConvertPoint(part, p[0], p[1]);
      qv::DevicePoint b = ConvertPoint(part, p[2], p[3]);
      SelectFillBrush(part->colour);
      View().gDrawDC->DrawRectangle({a.x, a.y, b.x + 1, b.y + 1});
      EndFill();
      return 0;
    }
    case 'S':
      if (p[0] != 0) {
        View().gFillState = kFillIdle;
        return -2;
      }
      DrawArrow(command, part);
      return 0;
    case 'T': {
      if (textsOff) return 0;
      std::int32_t dir = p[0] == 1 ? 1 : 0;
      // T stores the vertical alignment before the horizontal one, the reverse of L.
      std::int32_t h = p[3];
      std::int32_t v = p[2];
      TransformTextAnchor(part, &dir, &h, &v);
      // The size is a percentage of the current font size: 125 percent of 18 gives 22, rounded
      // down. The product is formed in 64 bits so that it can't overflow before the division.
      SetFontSize(static_cast<int>(static_cast<std::int64_t>(View().gFontState.fontSize) * BoundedStoredTextSize(p[1]) / 100));
      SetFontVertical(dir);
      SetTextAlignment(h, v);
      DrawTextAtCurrent(command->text);
      ResetPartFont();
      return 0;
    }
    case 'V': {
      qv::DevicePoint d = ConvertPoint(part, p[0], p[1]);
      View().gDrawDC->LineTo(d.x, d.y);
      return 0;
    }
    case 'Z': {
      int c = command->paramCount > kMaxDrawParams ? kMaxDrawParams : command->paramCount;
      // Continues from the current position, so an M or another line must have set the start. The
      // position ends at the last point.
      for (int i = 0; i < c; i += 2) {
        int y = i + 1 < kMaxDrawParams ? p[i + 1] : 0;
        qv::DevicePoint d = ConvertPoint(part, p[i], y);
        View().gDrawDC->LineTo(d.x, d.y);
      }
      return 0;
    }
    // An unknown letter also drops a pending fill, so that it can't spill into a later shape.
    default: View().gFillState = kFillIdle; return -2;
  }
}
