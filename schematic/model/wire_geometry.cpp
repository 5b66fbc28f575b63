/*
 * Decides with exact coordinate tests how points, wires, junction dots and ground symbols of a
 * schematic meet, and measures distances between points and segments. The small span tests feed
 * PointOnWire and the crossing and collinear tests; ClassifyWirePair combines these into one code
 * and asks JunctionAtPoint whether a plain crossing connects. The document is only read, and
 * results leave through return values and out parameters.
 */
#include "schematic/model/wire_geometry.h"

#include <cmath>
#include <cstdlib>

#include "schematic/model/junctions.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"

namespace {

// Both bounds count. With low above high no value fits, so wires and spans must come with their
// smaller coordinate first.
int Within(int v, int low, int high) { return low <= v && v <= high; }

// The length from a point to another, cut to whole units.
int Distance(int x1, int y1, int x2, int y2) {
  // Converting before the subtraction keeps coordinates far apart from overflowing an int. The
  // cast back drops the fraction: an offset of 1, 1 measures 1, not 1.41.
  double dx = static_cast<double>(x2) - x1;
  double dy = static_cast<double>(y2) - y1;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

int PointEqual(int x1, int y1, int x2, int y2) { return x1 == x2 && y1 == y2; }

int PointInBox(int x, int y, int left, int top, int right, int bottom) {
  return Within(x, left, right) && Within(y, top, bottom);
}

// The ends are tested before the inside, so a span of zero length answers 1. For a span from 0 to
// 10, p = 0 gives 1, p = 4 gives 2 and p = 10 gives 3.
int PointOnSpan(int p, int q, int line, int low, int high) {
  if (q != line) return 0;
  if (p == low) return 1;
  if (p == high) return 3;
  return Within(p, low, high) ? 2 : 0;
}

int PointOnVerticalSpan(int x, int y, int line, int low, int high) { return PointOnSpan(y, x, line, low, high); }

int PointOnWire(int x, int y, const WireRecord* wire) {
  if (wire->orientation == kWireHorizontal) return PointOnSpan(x, y, wire->y1, wire->x1, wire->x2);
  if (wire->orientation == kWireVertical) return PointOnVerticalSpan(x, y, wire->x1, wire->y1, wire->y2);
  return 0;
}

int SegmentsCross(int y, int left, int right, int x, int top, int bottom) {
  return Within(y, top, bottom) && Within(x, left, right);
}

int CollinearSpansMeet(int line1, int low1, int high1, int line2, int low2, int high2) {
  if (line1 != line2) return 0;
  // The ends of both spans are tested because one span may lie wholly inside the other: for 0 to
  // 10 and 3 to 5 only the last two tests hold.
  return Within(low1, low2, high2) || Within(high1, low2, high2) || Within(low2, low1, high1) ||
         Within(high2, low1, high1);
}

int JunctionAtPoint(SchematicDocument& doc, int x, int y) {
  const JunctionRecord* dot = doc.gJunctionListHead;
  for (int i = 0; dot && i < doc.gJunctionCount; ++i, dot = dot->next)
    if (!dot->disabled && dot->owner == doc.gCurrentCircuit && dot->x == x && dot->y == y) return 1;
  return 0;
}
int JunctionAtPoint(int x, int y) { return JunctionAtPoint(Doc(), x, y); }

int WireOverlapsSpan(const WireRecord* wire, int left, int top, int right, int bottom) {
  // Touching the edge of the box is enough; the wire need not have an end inside it.
  if (wire->orientation == kWireHorizontal)
    return Within(wire->y1, top, bottom) && wire->x2 >= left && wire->x1 <= right;
  if (wire->orientation == kWireVertical)
    return Within(wire->x1, left, right) && wire->y2 >= top && wire->y1 <= bottom;
  return 0;
}

int GroundConnection(SchematicDocument& doc, const PartRecord* part, int* outX, int* outY) {
  // The out values are written only when the answer is 1, so a caller must check the result before
  // it reads them.
  if (part->owner != doc.gCurrentCircuit || part->disabled || !part->symbol) return 0;
  if (part->symbol->kind != kSymbolGround || part->symbol->pinCount < 1 || !part->symbol->pins) return 0;
  // A ground symbol connects at its first pin; its orientation does not
  // move that point.
  *outX = part->x + part->symbol->pins[0].x * doc.gSymbolScale;
  *outY = part->y + part->symbol->pins[0].y * doc.gSymbolScale;
  return 1;
}

int WireTouchesGround(SchematicDocument& doc, const WireRecord* wire) {
  const PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    int x;
    int y;
    // The order matters: x and y are unset until GroundConnection has succeeded.
    if (GroundConnection(doc, part, &x, &y) && PointOnWire(x, y, wire)) return 1;
  }
  return 0;
}
int WireTouchesGround(const WireRecord* wire) { return WireTouchesGround(Doc(), wire); }

// The first matching case wins, so the order of the tests decides the code: a dot where an end of
// one wire meets the other gives kWiresCrossAtDot, not one of the end codes. The out point is 0, 0
// for wires that are apart.
int ClassifyWirePair(const WireRecord* l, const WireRecord* r, int* outX, int* outY) {
  const int lx[2] = {l->x1, l->x2};
  const int ly[2] = {l->y1, l->y2};
  const int rx[2] = {r->x1, r->x2};
  const int ry[2] = {r->y1, r->y2};
  if (l->orientation == r->orientation) {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        if (PointEqual(lx[i], ly[i], rx[j], ry[j])) {
          *outX = lx[i];
          *outY = ly[i];
          return kWiresShareEnd;
        }
    bool meet = false;
    if (l->orientation == kWireHorizontal) meet = CollinearSpansMeet(l->y1, l->x1, l->x2, r->y1, r->x1, r->x2);
    // For two horizontal wires this second test can only hold when their first ends are equal,
    // which the loop above has already answered.
    if (!meet) meet = CollinearSpansMeet(l->x1, l->y1, l->y2, r->x1, r->y1, r->y2);
    if (meet) {
      *outX = l->x2;
      *outY = l->y2;
      return kWiresOverlap;
    }
  }
  // A horizontal wire from 0, 10 to 20, 10 and a vertical one from 5, 0 to 5, 30 connect at 5, 10
  // only with a dot there. Without it no end lies on the other wire, and the pair is apart.
  if (l->orientation == kWireHorizontal && r->orientation != kWireHorizontal &&
      SegmentsCross(l->y1, l->x1, l->x2, r->x1, r->y1, r->y2) && JunctionAtPoint(r->x1, l->y1)) {
    *outX = r->x1;
    *outY = l->y1;
    return kWiresCrossAtDot;
  }
  if (l->orientation == kWireVertical && r->orientation != kWireVertical &&
      SegmentsCross(r->y1, r->x1, r->x2, l->x1, l->y1, l->y2) && JunctionAtPoint(l->x1, r->y1)) {
    *outX = l->x1;
    *outY = r->y1;
    return kWiresCrossAtDot;
  }
  if (l->orientation != r->orientation) {
    for (int i = 0; i < 2; ++i) {
      int where = PointOnWire(lx[i], ly[i], r);
      if (where == 0) continue;
      *outX = lx[i];
      *outY = ly[i];
      // PointOnWire gives 2 strictly between the ends of R and 1 or 3 at an end, which makes a
      // corner.
      return where == 2 ? kWireEndsOnOther : kWiresCorner;
    }
    for (int j = 0; j < 2; ++j)
      if (PointOnWire(rx[j], ry[j], l)) {
        *outX = rx[j];
        *outY = ry[j];
        return kOtherEndsOnWire;
      }
  }
  *outX = 0;
  *outY = 0;
  return kWiresApart;
}

int EndPointDistance(int px, int py, int x1, int y1, int x2, int y2) {
  int a = Distance(px, py, x1, y1);
  int b = Distance(px, py, x2, y2);
  return a < b ? a : b;
}

int PointToWireDistance(int px, int py, int x1, int y1, int x2, int y2, int vertical) {
  // Beside the wire the perpendicular gap counts, beyond its ends the nearer end. For a wire from
  // 0, 0 to 10, 0 the point 5, 3 is 3 away and the point 13, 4 is 5 away.
  if (vertical == 1 && Within(py, y1, y2)) return std::abs(px - x1);
  if (vertical == 0 && Within(px, x1, x2)) return std::abs(py - y1);
  return EndPointDistance(px, py, x1, y1, x2, y2);
}

int SegmentDistance(int ax1, int ay1, int ax2, int ay2, int aVertical, int bx1, int by1, int bx2, int by2,
                    int bVertical) {
  if (!aVertical && !bVertical) {
    if (Within(ax1, bx1, bx2) || Within(ax2, bx1, bx2)) return std::abs(ay1 - by1);
  } else if (aVertical && bVertical) {
    if (Within(ay1, by1, by2) || Within(ay2, by1, by2)) return std::abs(ax1 - bx1);
  } else if (aVertical) {
    // The vertical segment's x lies within the horizontal one, so they cross (0) or the gap runs
    // straight from the nearer end of the vertical one.
    if (Within(ax1, bx1, bx2)) {
      if (Within(by1, ay1, ay2)) return 0;
      int d1 = std::abs(by1 - ay1);
      int d2 = std::abs(by1 - ay2);
      return d1 < d2 ? d1 : d2;
    }
  } else {
    if (Within(bx1, ax1, ax2)) {
      if (Within(ay1, by1, by2)) return 0;
      int d1 = std::abs(ay1 - by1);
      int d2 = std::abs(ay1 - by2);
      return d1 < d2 ? d1 : d2;
    }
  }
  // No case above gave an answer, so the smallest of the four distances between end points is
  // taken.
  int best = EndPointDistance(ax1, ay1, bx1, by1, bx2, by2);
  int other = EndPointDistance(ax2, ay2, bx1, by1, bx2, by2);
  return other < best ? other : best;
}
