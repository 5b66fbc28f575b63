/*
 * Draws a part as its symbol's commands followed by its pins, and lends the drawing window's
 * target for single redraws. A symbol point passes through symbol scale, orientation and part
 * position before the zoom turns it into device units, where the pin texts and circles are laid
 * out. AcquireDrawingDC and ReleaseDrawingDC bracket a redraw outside a paint. Parts without a
 * symbol are only collected while drawing; ReportMissingPartSymbols names them together in one box
 * later.
 */
#include "schematic/drawing/part_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "common/draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/object_drawing.h"
#include "schematic/drawing/symbol_command_drawing.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"

namespace {

// Borrowed: never deleted here, so it has to stay alive until another target or null is set.
qv::DrawTarget* gSheetTarget = nullptr;


// A symbol point of the part (already in symbol units) on the device: symbol
// scale, orientation, part position, zoom.
qv::DevicePoint PartPointOnDevice(const PartRecord* part, std::int32_t x, std::int32_t y) {
  // Scaling and turning work on offsets from the part's origin, so the part's position is added
  // only after them.
  ScalePointBySymbolScale(&x, &y);
  TransformPoint(part, &x, &y);
  qv::DevicePoint p;
  SchematicToDevice(part->x + x, part->y + y, &p.x, &p.y);
  return p;
}

void TextAt(int x, int y, int h, int v, const char* text) {
  SetTextAlignment(h, v);
  // Base-line text sits a little lower, so that it reads centred on its line.
  if (v == 1) y += 3 * View().gFontState.charHeight / 10;
  View().gDrawDC->MoveTo(x, y);
  DrawTextAtCurrent(text);
}

// The pin's texts around its inner end E (name, number) and its connection
// point P (position in the pin list).
void DrawPinTexts(int t, qv::DevicePoint e, qv::DevicePoint p, int r, const PinRecord& pin, int index, int flag,
                  int colour) {
  int cw = View().gFontState.charWidth;
  int half = cw / 2;
  char number[16];
  std::snprintf(number, sizeof number, "%d", pin.number);
  char position[16];
  std::snprintf(position, sizeof position, "%d", index + 1);
  // One byte longer and zeroed, so a name that fills its whole field still ends in a null.
  char name[sizeof pin.name + 1] = {};
  std::copy(std::begin(pin.name), std::end(pin.name), name);
  bool hasName = name[0] != '\0';
  bool hasNumber = pin.number >= 0;
  SetTextColour(colour);
  // t is the side after orientation; 5 to 8 are sides 1 to 4 with a circle. Names go on the body
  // side of E and numbers on the other. The 2 * r steps over the circle: with charWidth 8 and r 5
  // the name for t 6 starts 14 right of E, and for t 2, where r is 0, it starts 4 right of it.
  switch (t) {
    case 1:
    case 5:
      if (hasName) TextAt(e.x, e.y + 2 * r, 1, 2, name);
      if (hasNumber) TextAt(e.x + half, e.y - 2 * r, 0, 0, number);
      break;
    case 2:
    case 6:
      if (hasName) TextAt(e.x + half + 2 * r, e.y, 0, 1, name);
      if (hasNumber) TextAt(e.x - (half + 2 * r), e.y - 2 * r, 2, 0, number);
      break;
    case 3:
    case 7:
      if (hasName) TextAt(e.x, e.y - 2 * r, 1, 0, name);
      if (hasNumber) TextAt(e.x + half, e.y + 2 * r, 0, 2, number);
      break;
    default:
      if (hasName) TextAt(e.x - (half + 2 * r), e.y, 2, 1, name);
      if (hasNumber) TextAt(e.x + half + 2 * r, e.y - 2 * r, 0, 0, number);
      break;
  }
  if (flag != kPartWithPinIndex) return;
  SetTextColour(View().gDrawColours.highlight);
  static const int kIndexAlign[5][2] = {{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
  // Folds the circled sides onto the plain ones: 6 gives 2, 4 stays 4. A t of 0 gives 0, the
  // table's first row.
  int side = (t - 1) % 4 + 1;
  TextAt(p.x, p.y, kIndexAlign[side][0], kIndexAlign[side][1], position);
  SetTextColour(colour);
}

}  // namespace

void SetSheetDrawTarget(qv::DrawTarget* target) {
  gSheetTarget = target;
  // Set together with the target, so the model asks for redraws only while there is a window.
  SetObjectRedrawer(target ? SheetObjectRedrawer() : nullptr);
}

int AcquireDrawingDC() {
  if (!gSheetTarget) return 0;
  // Success must be followed by ReleaseDrawingDC. Pairs do not nest: an inner release leaves the
  // outer one without a target.
  View().gDrawDC = gSheetTarget;
  ApplyFontScale();
  ResetFontMetrics();
  SetOpaqueText(0);
  return 1;
}

void ReleaseDrawingDC() {
  // Comes first, while gDrawDC still points at the target the font was used on.
  ReleaseFont();
  View().gDrawDC = nullptr;
}

void DrawLineDelta(int x, int y, int dx, int dy, int colour) {
  if (!View().gDrawDC) return;
  SetPen(0, ScalePenWidth(1), colour);
  MoveToSchematic(x, y);
  LineToSchematic(x + dx, y + dy);
}

void DrawElbowLine(int x1, int y1, int x2, int y2, int kind, int colour) {
  if (!View().gDrawDC || (kind != 1 && kind != 2)) return;
  SetPen(0, ScalePenWidth(1), colour);
  MoveToSchematic(x1, y1);
  // From (0, 0) to (50, 30) kind 1 turns at (50, 0) and kind 2 at (0, 30); a second leg of no
  // length is skipped.
  if (kind == 1) {
    LineToSchematic(x2, y1);
    if (y1 != y2) LineToSchematic(x2, y2);
  } else {
    LineToSchematic(x1, y2);
    if (x1 != x2) LineToSchematic(x2, y2);
  }
}

void DrawElbowConnector(const int points[4], int kind, int colour) {
  if (!View().gDrawDC) return;
  if (kind == 1 || kind == 2) {
    DrawElbowLine(points[0], points[1], points[2], points[3], kind, colour);
    return;
  }
  SetPen(0, ScalePenWidth(1), colour);
  MoveToSchematic(points[0], points[1]);
}

void DrawPart(PartRecord* part, int flag) {
  if (!View().gDrawDC || !part) return;
  const SymbolRecord* s = part->symbol;
  if (!s) {
    NoteMissingPartSymbol(part->reference);
    return;
  }
  int colour = part->colour;
  SetPen(0, ScalePenWidth(1), colour);
  SetTextColour(colour);
  ResetPartFont();
  // A symbol without commands shows no pins either.
  if (s->commandCount <= 0 || !s->commands) return;
  MoveToSchematic(part->x, part->y);
  int textsOff = flag == kPartOutline ? 1 : 0;
  DrawSymbolCommand(nullptr, textsOff, part);
  for (int i = 0; i < s->commandCount; ++i) DrawSymbolCommand(&s->commands[i], textsOff, part);
  if (s->pinCount > 0 && s->pins) DrawPartPins(part, flag);
}

void DrawPartPins(PartRecord* part, int flag) {
  if (!View().gDrawDC || !part || !part->symbol || !part->symbol->pins) return;
  const SymbolRecord* s = part->symbol;
  const int colour = part->colour;
  const int u = kPinCircleUnit;
  std::int32_t vertical = 0;
  std::int32_t h = 0;
  std::int32_t v = 0;
  TransformTextAnchor(part, &vertical, &h, &v);
  SetFontVertical(vertical == 1 ? 1 : 0);
  // Circles and connection squares are hollow.
  qv::BrushSpec previous = View().gDrawDC->Brush();
  View().gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
  SetPen(0, ScalePenWidth(1), colour);
  for (int i = 0; i < s->pinCount; ++i) {
    const PinRecord& pin = s->pins[i];
    std::int32_t side = pin.side;
    // side, as the symbol has it, tells which coordinate innerEnd is: y for odd sides, x for even
    // ones. t, turned with the part, is for directions on the device.
    std::int32_t t = side;
    TransformPinSide(part, &t);
    qv::DevicePoint p = PartPointOnDevice(part, pin.x, pin.y);
    int x = pin.x;
    int y = pin.y;
    int e = pin.innerEnd;
    qv::DevicePoint ep;
    qv::DevicePoint cp;
    int r = 0;
    switch (side) {
      case 1:
      case 3: ep = PartPointOnDevice(part, x, e); break;
      case 2:
      case 4: ep = PartPointOnDevice(part, e, y); break;
      // For u 4 and innerEnd 40 the line stops at 32 and the circle's centre is at 36, so that it
      // just reaches 40.
      case 5:
        ep = PartPointOnDevice(part, x, e - 2 * u);
        cp = PartPointOnDevice(part, x, e - u);
        break;
      case 6:
        ep = PartPointOnDevice(part, e - 2 * u, y);
        cp = PartPointOnDevice(part, e - u, y);
        break;
      case 7:
        ep = PartPointOnDevice(part, x, e + 2 * u);
        cp = PartPointOnDevice(part, x, e + u);
        break;
      case 8:
        ep = PartPointOnDevice(part, e + 2 * u, y);
        cp = PartPointOnDevice(part, e + u, y);
        break;
      default: ep = p; break;
    }
    // The turn may lay the distance along x or y, so the larger one counts; at least 1 keeps the
    // circle visible when zoomed out.
    if (side >= 5 && side <= 8) r = std::max({std::abs(cp.x - ep.x), std::abs(cp.y - ep.y), 1});
    // The line reaches one device unit past E, so that it meets the body.
    qv::DevicePoint end = ep;
    switch (t) {
      case 1:
      case 5: end.y += 1; break;
      case 3:
      case 7: end.y -= 1; break;
      case 2:
      case 6: end.x += 1; break;
      case 4:
      case 8: end.x -= 1; break;
      default: break;
    }
    View().gDrawDC->MoveTo(p.x, p.y);
    View().gDrawDC->LineTo(end.x, end.y);
    if (t >= 5 && t <= 8) DrawDot(cp.x, cp.y, r);
    if (View().gOutputMode == kOutputScreen) {
      int half;
      SchematicToDeviceDX(u / 2 * Doc().gSymbolScale, &half);
      View().gDrawDC->DrawRectangle({p.x - half, p.y - half, p.x + half + 1, p.y + half + 1});
    }
    if (flag == kPartOutline) continue;
    DrawPinTexts(t, ep, p, r, pin, i, flag, colour);
  }
  View().gDrawDC->SetBrush(previous);
}

void RedrawPart(PartRecord* part) {
  if (!AcquireDrawingDC()) return;
  DrawPart(part, kPartNormal);
  // Before the report, since a message box can start a paint that sets gDrawDC itself.
  ReleaseDrawingDC();
  // Outside any paint: the box can be shown now.
  ReportMissingPartSymbols();
}

void NoteMissingPartSymbol(const char* reference) {
  std::string ref = reference ? reference : "";
  if (Session().gMissingReported.count(ref)) return;
  std::vector<std::string>& pending = Session().gMissingPending;
  if (std::find(pending.begin(), pending.end(), ref) == pending.end()) pending.push_back(ref);
}

int ReportMissingPartSymbols() {
  if (Session().gMissingPending.empty()) return 0;
  std::vector<std::string> parts;
  // Emptied, and the names marked as reported, before the box opens: a paint it starts then
  // neither finds nor adds them again.
  parts.swap(Session().gMissingPending);
  std::string names;
  for (const std::string& ref : parts) {
    Session().gMissingReported.insert(ref);
    if (!names.empty()) names += ", ";
    names += ref;
  }
  ErrorBox(0, "Part %s symbol pointer NULL", names.c_str());
  return static_cast<int>(parts.size());
}

const std::vector<std::string>& PendingMissingPartSymbols() { return Session().gMissingPending; }
