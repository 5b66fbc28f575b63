// The working records of the drawing window's tools that draw wires and
// place or move objects: they live in the view (schematic_state.h) so that
// one reset of the view forgets a stroke or a move in progress.
#pragma once

#include <cstdint>
#include <vector>

#include "schematic/model/graphics_objects.h"
#include "schematic/model/view_types.h"
#include "schematic/model/wires.h"

// The wire tool's stroke: a fixed start point and the end of the elbow that
// follows the cursor.
struct WireDrawState {
  SchPoint start{};
  SchPoint end{};
  int direction = 0;         // 0 none, 1 horizontal first, 2 vertical first
  int started = 0;           // a start point is fixed
  int directionPending = 0;  // the cursor has not left the start point yet
  int savedEdgeScrollMode = 0;
};

// The line and circle tools: the start (or centre) point fixed by the first
// click and the end the cursor drags. A circle's radius is the cursor's
// distance across only, so its height does not change it.
struct GraphicDrawState {
  SchPoint start{};
  SchPoint end{};
  int radius = 0;
  int started = 0;  // a start point is fixed
  int shown = 0;    // the cursor has left the start point: the ghost shows
  int savedEdgeScrollMode = 0;
};

// The copy of a graphic being moved or pasted that follows the cursor. The
// ghost owns copies of the graphic's texts until the move or paste ends.
struct GraphicGhost {
  GraphicRecord graphic{};
  SchPoint offset{};  // from the cursor to the reference point and box origin
  SchPoint grab{};    // where the pointer is put when the move starts
  int centreMode = 0;  // rectangles and circles follow the cursor with their centre
  int state = 0;       // 0 not on screen yet, 1 on screen
};

// The copy of a wire being moved or pasted that follows the cursor.
struct WireGhost {
  WireRecord wire{};
  SchPoint offset{};  // from the cursor to the ghost's first end
  SchPoint grab{};    // where the pointer is put when the move starts
  int grabSet = 0;    // the rubber band chose the grab point
  int firstUpdate = 0;
  int state = 0;  // 0 not drawn yet, 1 on screen, -1 off (the rubber band draws the wire)
};

// One connection stretched while parts and wires move: a route from a
// fixed point P (with a stub from P0 for wires that left a staying pin) to a
// moving point Q, laid as new wires on the drop in place of wire1 and wire2.
struct NodeLabelRecord;
struct RubberBandItem {
  int hidden = 0;    // no length on screen: the next update only clears this
  int drawMode = 0;  // 0-6, follows the type
  int type = 0;
  WireRecord* wire1 = nullptr;  // replaced on the drop
  WireRecord* wire2 = nullptr;
  int orientation = 0;  // 1 horizontal, 2 vertical: the direction kept at the fixed end
  SchPoint p0{};        // fixed point at the start
  SchPoint q0{};        // moving point at the start
  SchPoint startDelta{};
  SchPoint p{};
  SchPoint q{};
  int elbow = 0;  // 1 horizontal first, 2 vertical first, 0 undecided
  int previousElbow = 0;
  SchPoint offset{};  // Q is the cursor point plus this
  NodeLabelRecord* label = nullptr;
  SchPoint labelOffset{};  // from the first end of the wire that carried the label
};

struct RubberBandState {
  std::vector<RubberBandItem> items;
  int drawn = 0;
  int group = 0;  // collecting for a group or area move
  std::vector<void*> markedJunctions;
};

// A group or area being moved: the selection's own coordinates follow the
// box centre, so a cancel moves it back by start minus last.
struct SubcktRecord;
struct BlockArea {
  SubcktRecord* block = nullptr;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// One pin of a part and the net it was on when a move started (nets
// numbered for that one look at the page, simulation/pin_nets.h).
struct PartRecord;
struct PinOnNet {
  const PartRecord* part = nullptr;
  int pin = 0;
  int net = 0;
};

struct GroupMove {
  SchPoint blockCentre{};
  SchPoint startCentre{};
  SchPoint lastCentre{};
  int state = 0;  // 0 nothing to move, 1 set up, 2 drawn
  // The areas of the blocks the selection carries, as they were before the
  // move: a cancel puts them back as they stood.
  std::vector<BlockArea> blockAreas;
};
