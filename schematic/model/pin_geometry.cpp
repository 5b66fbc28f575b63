/*
 * Works out where a part's pins lie on the sheet and searches the current circuit for wires,
 * ground symbols and other parts' pins at a point. Pin positions are computed on demand from the
 * symbol, scale, orientation and part position. A caller gets a pin's geometry first, then passes
 * it to the ground and other-part searches, which test only its connection point.
 */
#include "schematic/model/pin_geometry.h"

#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"

namespace {

// A point of the symbol's own plane moved onto the sheet: scaled, oriented,
// placed at the part position.
void PlacePoint(SchematicDocument& doc, const PartRecord* part, int sx, int sy, std::int32_t* x, std::int32_t* y) {
  std::int32_t px = sx * doc.gSymbolScale;
  std::int32_t py = sy * doc.gSymbolScale;
  // Orientation turns the point about the symbol's origin, so it has to come before the part
  // position is added.
  TransformPoint(part, &px, &py);
  *x = part->x + px;
  *y = part->y + py;
}

bool IsTopOrBottom(int side) { return side == 1 || side == 3 || side == 5 || side == 7; }

int Lower(int a, int b) { return a < b ? a : b; }
int Higher(int a, int b) { return a > b ? a : b; }

// The point is the pin's connection point or lies on its pin line.
bool PointOnPinLine(int x, int y, int cx, int cy, int fx, int fy) {
  // Orientation can put the far end left of or above the connection point, so the corners are
  // sorted before the box test.
  return PointEqual(x, y, cx, cy) || PointInBox(x, y, Lower(cx, fx), Lower(cy, fy), Higher(cx, fx), Higher(cy, fy));
}

}  // namespace

int GetPinGeometry(SchematicDocument& doc, PartRecord* part, int n, PinGeometry* out) {
  *out = PinGeometry{};
  // Set before the checks, so a result of 0 still leaves the part filled in and the other fields
  // zero.
  out->part = part;
  if (!part || !part->symbol || !part->symbol->pins || n < 0 || n >= part->symbol->pinCount) return 0;
  const PinRecord& pin = part->symbol->pins[n];
  PlacePoint(doc, part, pin.x, pin.y, &out->x, &out->y);
  // The side is tested before orientation because innerEnd is in the symbol's own plane: a y for
  // top and bottom pins, an x for the others. For a right pin at x 10, y 0, innerEnd 4, with scale
  // 2 and an unrotated part at (100, 50), the connection point is (120, 50) and the far end (108,
  // 50).
  if (IsTopOrBottom(pin.side))
    PlacePoint(doc, part, pin.x, pin.innerEnd, &out->farX, &out->farY);
  else
    PlacePoint(doc, part, pin.innerEnd, pin.y, &out->farX, &out->farY);
  out->side = pin.side;
  TransformPinSide(part, &out->side);
  return 1;
}
int GetPinGeometry(PartRecord* part, int n, PinGeometry* out) { return GetPinGeometry(Doc(), part, n, out); }

int FindPinAtPoint(SchematicDocument& doc, int x, int y, PartRecord* part, PinGeometry* out) {
  if (!part || !part->symbol) return -1;
  for (int i = 0; i < part->symbol->pinCount; ++i) {
    if (!GetPinGeometry(doc, part, i, out)) continue;
    // The lowest matching index wins. After -1, out may hold the last pin tried, so it is usable
    // only with an index of 0 or more.
    if (PointOnPinLine(x, y, out->x, out->y, out->farX, out->farY)) return i;
  }
  return -1;
}
int FindPinAtPoint(int x, int y, PartRecord* part, PinGeometry* out) { return FindPinAtPoint(Doc(), x, y, part, out); }

WireRecord* FindWireAtPoint(SchematicDocument& doc, int x, int y) {
  WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == doc.gCurrentCircuit && PointOnWire(x, y, w)) return w;
  return nullptr;
}
WireRecord* FindWireAtPoint(int x, int y) { return FindWireAtPoint(Doc(), x, y); }

int PointOnGroundSymbol(SchematicDocument& doc, const PinGeometry* geometry) {
  const PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != doc.gCurrentCircuit || !part->symbol) continue;
    // Only pin 0 of a ground symbol is looked at, so the pin table must exist and have at least
    // one entry.
    if (part->symbol->kind != kSymbolGround || part->symbol->pinCount < 1 || !part->symbol->pins) continue;
    const PinRecord& pin = part->symbol->pins[0];
    // The connection point of a ground symbol ignores its orientation; its
    // pin line does not.
    int cx = part->x + pin.x * doc.gSymbolScale;
    int cy = part->y + pin.y * doc.gSymbolScale;
    std::int32_t fx;
    std::int32_t fy;
    PlacePoint(doc, part, pin.x, pin.innerEnd, &fx, &fy);
    if (PointOnPinLine(geometry->x, geometry->y, cx, cy, fx, fy)) return 1;
  }
  return 0;
}

int FindOtherPartPinAtPoint(SchematicDocument& doc, const PinGeometry* geometry, PartRecord** outPart) {
  *outPart = nullptr;
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (part == geometry->part || part->disabled || part->owner != doc.gCurrentCircuit || !part->symbol) continue;
    // Ground symbols are left to PointOnGroundSymbol, which places their connection point by a
    // different rule.
    if (part->symbol->kind == kSymbolGround) continue;
    PinGeometry other;
    int pin = FindPinAtPoint(doc, geometry->x, geometry->y, part, &other);
    if (pin >= 0) {
      *outPart = part;
      return pin;
    }
  }
  return -1;
}
