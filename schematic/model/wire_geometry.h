// Integer connection geometry of wires, points and segments. Objects connect
// only where their coordinates are equal; bounds are included unless said.
#pragma once

struct PartRecord;
struct SchematicDocument;
struct WireRecord;

// How two wires L and R are related (ClassifyWirePair).
enum WirePairCode {
  kWiresApart = 0,
  kWiresShareEnd = 1,        // same orientation, an end of L equals an end of R
  kWiresOverlap = 2,         // same orientation and line, spans overlap or touch
  kWiresCrossAtDot = 3,      // perpendicular, crossing at an enabled junction dot
  kWireEndsOnOther = 4,      // perpendicular, an end of L strictly inside R
  kWiresCorner = 5,          // perpendicular, an end of L equals an end of R
  kOtherEndsOnWire = 6,      // perpendicular, an end of R on L (ends of L included)
};

// Where a point lies on a wire or span: 0 off, 1 first end, 2 between, 3 second end.
int PointEqual(int x1, int y1, int x2, int y2);
int PointInBox(int x, int y, int left, int top, int right, int bottom);
int PointOnSpan(int p, int q, int line, int low, int high);
int PointOnVerticalSpan(int x, int y, int line, int low, int high);
int PointOnWire(int x, int y, const WireRecord* wire);
int SegmentsCross(int y, int left, int right, int x, int top, int bottom);
int CollinearSpansMeet(int line1, int low1, int high1, int line2, int low2, int high2);
// An enabled junction dot of the current circuit lies exactly at the point.
int JunctionAtPoint(int x, int y);
int JunctionAtPoint(SchematicDocument& document, int x, int y);
int WireOverlapsSpan(const WireRecord* wire, int left, int top, int right, int bottom);
// The point where a ground symbol of the current circuit connects; 0 when
// the part is no enabled ground symbol of it.
int GroundConnection(SchematicDocument& document, const PartRecord* part, int* outX, int* outY);
// A ground symbol of the current circuit has its first pin on the wire.
int WireTouchesGround(const WireRecord* wire);
int WireTouchesGround(SchematicDocument& document, const WireRecord* wire);
int ClassifyWirePair(const WireRecord* l, const WireRecord* r, int* outX, int* outY);

// Distances in schematic units.
int PointToWireDistance(int px, int py, int x1, int y1, int x2, int y2, int vertical);
int EndPointDistance(int px, int py, int x1, int y1, int x2, int y2);
int SegmentDistance(int ax1, int ay1, int ax2, int ay2, int aVertical, int bx1, int by1, int bx2, int by2,
                    int bVertical);
