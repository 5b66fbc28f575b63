// Where a part's pins lie on the sheet, and what touches a point: wires,
// pins of other parts, ground symbols.
#pragma once

#include <cstdint>

struct PartRecord;
struct SchematicDocument;
struct WireRecord;

struct PinGeometry {
  PartRecord* part = nullptr;
  std::int32_t side = 0;  // 1 top, 2 left, 3 bottom, 4 right, +4 with an inversion circle; after orientation
  std::int32_t x = 0;     // connection point, schematic units
  std::int32_t y = 0;
  std::int32_t farX = 0;  // far end of the pin line
  std::int32_t farY = 0;
};

// Fills the geometry of pin n of the part (orientation, symbol scale and
// position applied). 0 for a part without symbol or a pin out of range.
int GetPinGeometry(PartRecord* part, int n, PinGeometry* out);
int GetPinGeometry(SchematicDocument& document, PartRecord* part, int n, PinGeometry* out);
// The index of the part's first pin whose connection point is the point or
// whose pin line holds it, or -1.
int FindPinAtPoint(int x, int y, PartRecord* part, PinGeometry* out);
int FindPinAtPoint(SchematicDocument& document, int x, int y, PartRecord* part, PinGeometry* out);
// An enabled wire of the current circuit on which the point lies, or null.
WireRecord* FindWireAtPoint(int x, int y);
WireRecord* FindWireAtPoint(SchematicDocument& document, int x, int y);
// 1 when the connection point touches an enabled ground symbol of the
// current circuit.
int PointOnGroundSymbol(SchematicDocument& document, const PinGeometry* geometry);
// The pin of another enabled part (not a ground symbol) of the current
// circuit at the connection point, with its part; -1 when none.
int FindOtherPartPinAtPoint(SchematicDocument& document, const PinGeometry* geometry, PartRecord** outPart);
