// How a stretched connection is routed while its moving point follows the
// cursor: the elbow, the stub kept at a staying pin, the sliding ends of a
// wire fixed at both ends, and where a carried node label lands on the new
// wire. Pure geometry on one item; the rubber band owns the items.
#pragma once

#include "schematic/model/tool_state.h"

// The draw mode a connection type routes with.
int RubberBandDrawMode(int type);

// The item's moving point goes to newQ (which differs from Q) and its route
// is recomputed; grid is the grid step. The item's elbow is chosen first
// when undecided. A hidden item only loses its hidden flag.
void StepRubberBandItem(RubberBandItem& item, SchPoint newQ, SchPoint grid);

// The routes of the draw modes 3 to 6 (P, Q and the elbow from Q).
void RouteFromPinEnd(RubberBandItem& item, SchPoint grid);
void RouteNewConnection(RubberBandItem& item, SchPoint grid);
void SlideMovingEnd(RubberBandItem& item);
void TranslateAcross(RubberBandItem& item);

// The draw modes that keep a stub from P0 to P.
inline bool RubberBandHasStub(const RubberBandItem& item) { return item.drawMode == 3 || item.drawMode == 4; }

// Where a node label that sat at labelOffset from its old wire's first end
// goes on a new wire from (x1, y1) to (x2, y2) (first end the smaller):
// beside the wire, no farther across it than four grid steps times the
// symbol scale (a label that was farther goes to two), and within its length.
SchPoint PlaceLabelBesideWire(int x1, int y1, int x2, int y2, SchPoint labelOffset, int textWidth, SchPoint grid,
                              int symbolScale);
