/*
 * Decides where wires and pins of the current circuit join and keeps the junction dots in step.
 * Dots are first asked for by wire or by pin, and AddJunctionAt ignores a request where one
 * already stands; RemoveSurplusJunctions then counts again at each dot and deletes those that join
 * too little. The walks over wires and parts pass on only objects owned by gCurrentCircuit, so
 * RedoConnections switches that pointer from circuit to circuit. AutoJunctionCircuit also needs
 * its objects selected beforehand.
 */
#include "schematic/shell/auto_junctions.h"

#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/object_redraw.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/undo.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"

namespace {

bool Current(const SubcktRecord* owner) { return owner == Doc().gCurrentCircuit; }

int PinCount(const PartRecord* part) { return part->symbol ? part->symbol->pinCount : 0; }

// Calls f on the wires of the current circuit until it returns true. The next pointer is read
// before the call, so f may unlink the wire it is given; the count taken at the start bounds the
// walk even if the list grows.
template <typename F>
void ForEachWire(F&& f) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0, n = Doc().gWireCount; w && i < n; ++i) {
    WireRecord* next = w->next;
    if (Current(w->owner) && f(w)) return;
    w = next;
  }
}

// Here the next pointer is read after the call, so f must leave the part in the list.
template <typename F>
void ForEachPart(F&& f) {
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0, n = Doc().gPartCount; p && i < n; ++i, p = p->next)
    if (Current(p->owner) && f(p)) return;
}

// Whether a dot stays: more than two connections, wires of both directions
// or a pin among them.
bool JunctionNeeded(const JunctionRecord& dot) {
  int count = 0;
  bool horizontal = false;
  bool vertical = false;
  ForEachWire([&](WireRecord* w) {
    int where = PointOnWire(dot.x, dot.y, w);
    if (where == 0) return false;
    count += where == 2 ? 2 : 1;
    (w->orientation == kWireVertical ? vertical : horizontal) = true;
    return false;
  });
  // A wire passing through counts 2 and an end resting on it 1, so a T of both directions gives 3
  // and stays.
  if (count > 2 && horizontal && vertical) return true;
  bool stays = false;
  ForEachPart([&](PartRecord* part) {
    for (int n = 0; n < PinCount(part); ++n) {
      PinGeometry pin;
      if (GetPinGeometry(part, n, &pin) && pin.x == dot.x && pin.y == dot.y) {
        ++count;
        // A part adds one at most, even with two pins at this point. Two wire ends and one pin
        // make 3 and keep the dot.
        break;
      }
    }
    stays = count > 2;
    return stays;
  });
  return stays;
}

}  // namespace

JunctionRecord* AddJunctionAt(int x, int y) {
  const JunctionRecord* d = Doc().gJunctionListHead;
  for (int i = 0; d && i < Doc().gJunctionCount; ++i, d = d->next)
    if (d->x == x && d->y == y) return nullptr;
  JunctionRecord* dot = NewJunction();
  if (!dot) return nullptr;
  dot->x = x;
  dot->y = y;
  dot->boxX1 = dot->boxY1 = -kJunctionRadius;
  dot->boxX2 = dot->boxY2 = kJunctionRadius;
  dot->colour = View().gDrawColours.junctions;
  dot->owner = Doc().gCurrentCircuit;
  CurrentObjectRedrawer().RedrawJunction(dot);
  return dot;
}

int AutoJunctionWire(WireRecord* wire) {
  if (!wire) return 0;
  int asked = 0;
  auto ask = [&](int x, int y) {
    AddJunctionAt(x, y);
    // Repeats at one point are counted too, so the result tells whether dots were asked for, not
    // how many were made.
    ++asked;
  };
  // These count the ends of other wires; this wire's own end is the third at the point. A
  // horizontal wire continued by another and met there by a vertical end reaches 2 with a corner,
  // which asks for a dot.
  int ends1 = 0, ends2 = 0;
  bool corner1 = false, corner2 = false;
  ForEachWire([&](WireRecord* other) {
    if (other == wire) return false;
    int x = 0, y = 0;
    switch (ClassifyWirePair(wire, other, &x, &y)) {
      case kWireEndsOnOther:
      case kOtherEndsOnWire: ask(x, y); break;
      case kWiresShareEnd:
      case kWiresCorner: {
        const bool corner = other->orientation != wire->orientation;
        if (x == wire->x1 && y == wire->y1) {
          ++ends1;
          corner1 = corner1 || corner;
        } else if (x == wire->x2 && y == wire->y2) {
          ++ends2;
          corner2 = corner2 || corner;
        }
        break;
      }
      default: break;
    }
    // Three wire ends at one point with a bend among them.
    if (ends1 >= 2 && corner1) ask(wire->x1, wire->y1);
    if (ends2 >= 2 && corner2) ask(wire->x2, wire->y2);
    return ends1 > 2 && ends2 > 2;
  });
  ForEachPart([&](PartRecord* part) {
    for (int n = 0; n < PinCount(part); ++n) {
      PinGeometry pin;
      if (!GetPinGeometry(part, n, &pin)) continue;
      const bool atEnd = (pin.x == wire->x1 && pin.y == wire->y1) || (pin.x == wire->x2 && pin.y == wire->y2);
      if (atEnd) {
        // The wire itself counts 1 here, so one more wire or part is needed; with the pin that
        // makes three.
        if (CountConnectionsAt(pin) >= 2) ask(pin.x, pin.y);
      } else if (PointOnWire(pin.x, pin.y, wire)) {
        ask(pin.x, pin.y);
      }
    }
    return false;
  });
  return asked;
}

int CountConnectionsAt(const PinGeometry& pin) {
  int count = 0;
  ForEachWire([&](WireRecord* w) {
    int where = PointOnWire(pin.x, pin.y, w);
    if (where == 2)
      count += 2;
    else if (where != 0)
      count += 1;
    // The walk ends at 2 or more, so the result can be 3: an end counted first, then a wire
    // passing through.
    return count >= 2;
  });
  if (count >= 2) return count;
  ForEachPart([&](PartRecord* part) {
    if (part == pin.part) return false;
    PinGeometry found;
    if (FindPinAtPoint(pin.x, pin.y, part, &found) != -1) ++count;
    return count >= 2;
  });
  return count;
}

int AutoJunctionPartPins(PartRecord* part) {
  int pins = 0;
  for (int n = 0; part && n < PinCount(part); ++n) {
    PinGeometry pin;
    if (!GetPinGeometry(part, n, &pin) || CountConnectionsAt(pin) < 2) continue;
    AddJunctionAt(pin.x, pin.y);
    ++pins;
  }
  return pins;
}

int AutoJunctionNewPart(PartRecord* part) {
  int pins = 0;
  for (int n = 0; part && n < PinCount(part); ++n) {
    PinGeometry pin;
    if (!GetPinGeometry(part, n, &pin) || CountConnectionsAt(pin) < 2) continue;
    ++pins;
    // A wire running across the pin is joined to it: two wires meet there.
    if (AddJunctionAt(pin.x, pin.y)) SplitWiresAtPin(pin.x, pin.y);
  }
  return pins;
}

int RemoveSurplusJunctions() {
  const int before = Doc().gJunctionCount;
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < before; ++i) {
    JunctionRecord* next = dot->next;
    if (Current(dot->owner) && !JunctionNeeded(*dot)) DeleteJunction(dot);
    dot = next;
  }
  const int deleted = before - Doc().gJunctionCount;
  if (deleted != 0) ++Doc().gModifiedCount;
  MergeWires();
  return deleted;
}

int AutoJunctionCircuit() {
  const int before = Doc().gJunctionCount;
  int asking = 0;
  ForEachWire([&](WireRecord* w) {
    if (w->selected && AutoJunctionWire(w) > 0) ++asking;
    return false;
  });
  ForEachPart([&](PartRecord* part) {
    if (part->selected && AutoJunctionPartPins(part) > 0) ++asking;
    return false;
  });
  // Surplus dots go first, so that wires are split only at the dots that remain.
  if (asking != 0) {
    RemoveSurplusJunctions();
    SplitWiresAtJunctions();
    MergeWires();
  }
  if (Doc().gJunctionCount != before) ++Doc().gModifiedCount;
  return asking;
}

void RedoConnections() {
  if (!Session().gAutoJunctionMode) {
    InfoBox("Auto junction mode not selected");
    return;
  }
  const int changesBefore = Doc().gModifiedCount;
  SubcktRecord* previous = Doc().gCurrentCircuit;
  SubcktRecord* circuit = Doc().gSubcktListHead;
  for (int i = 0; circuit && i < Doc().gSubcktCount; ++i, circuit = circuit->next) {
    Doc().gCurrentCircuit = circuit;
    // AutoJunctionCircuit starts from selected objects only, so the circuit's members are selected
    // for it and cleared again before the next circuit's turn.
    SelectSubcktMembers();
    AutoJunctionCircuit();
    circuit->rebuildNodes = 1;
    ClearSelection();
  }
  Doc().gCurrentCircuit = previous;
  Doc().gNodesDirty = 1;
  // The modified count shows whether a circuit was altered; new dots are added without an undo
  // record.
  if (Doc().gModifiedCount != changesBefore) UndoDropForUnrecordedEdit();
}
