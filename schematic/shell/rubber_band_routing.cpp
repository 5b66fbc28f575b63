#include "schematic/shell/rubber_band_routing.h"

#include <cstdlib>

namespace {

// Nearest multiple of the step (halves away from zero), as the grid snap does.
int SnapValue(int v, int step) {
  if (step <= 0) return v;
  const int half = step / 2;
  return v >= 0 ? (v + half) / step * step : -((-v + half) / step * step);
}

// The jog of a wire that left a staying pin: half of the old wire when the
// move leaves room for it, a quarter, two grid steps, or none.
int StubJog(int p0, int delta, int moved, int step) {
  const int s = delta < 0 ? -1 : 1;
  const int d = moved * s;
  if (d > std::abs(delta / 2) + 2 * step) return SnapValue(p0 + delta / 2, step);
  if (d > std::abs(delta / 4) + 2 * step) return SnapValue(p0 + delta / 4, step);
  if (d > 2 * step) return p0 + 2 * step * s;
  return p0;
}

// Routes a wire from its fixed end p0 towards q: one in line with q needs no
// bend; otherwise jog(p0, startDelta, moved, step) says where along the wire
// the bend stands.
template <typename Jog>
void RouteWithJog(RubberBandItem& item, SchPoint grid, Jog jog) {
  const SchPoint dq{item.q.x - item.p0.x, item.q.y - item.p0.y};
  if (item.orientation == 1) {
    if (dq.y == 0) {
      item.p.x = item.p0.x;
      item.elbow = 1;
      return;
    }
    item.elbow = 2;
    item.p.x = jog(item.p0.x, item.startDelta.x, dq.x, grid.x);
  } else if (item.orientation == 2) {
    if (dq.x == 0) {
      item.p.y = item.p0.y;
      item.elbow = 2;
      return;
    }
    item.elbow = 1;
    item.p.y = jog(item.p0.y, item.startDelta.y, dq.y, grid.y);
  } else {
    item.p = item.p0;
    item.elbow = item.orientation;
  }
}

}  // namespace

int RubberBandDrawMode(int type) {
  switch (type) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 5: return 4;
    case 11: return 2;
    case 12: return 1;
    case 13: return 5;
    case 14: return 6;
    default: return 0;
  }
}

void RouteFromPinEnd(RubberBandItem& item, SchPoint grid) { RouteWithJog(item, grid, StubJog); }

void RouteNewConnection(RubberBandItem& item, SchPoint grid) {
  // A new wire bends half way when the move leaves room for it, else at its fixed end.
  RouteWithJog(item, grid, [](int p0, int, int moved, int step) {
    return std::abs(moved) > 2 * step ? SnapValue(p0 + moved / 2, step) : p0;
  });
}

void SlideMovingEnd(RubberBandItem& item) {
  item.elbow = item.orientation;
  if (item.elbow == 2) item.q.x = item.q0.x;
  if (item.elbow == 1) item.q.y = item.q0.y;
}

void TranslateAcross(RubberBandItem& item) {
  item.elbow = item.orientation;
  if (item.elbow == 1) item.q.x = item.q0.x;
  if (item.elbow == 2) item.q.y = item.q0.y;
  item.p = {item.q.x - item.startDelta.x, item.q.y - item.startDelta.y};
}

void StepRubberBandItem(RubberBandItem& item, SchPoint newQ, SchPoint grid) {
  if (item.elbow == 0) {
    if (newQ.x != item.p.x)
      item.elbow = 1;
    else if (newQ.y != item.p.y)
      item.elbow = 2;
  }
  item.drawMode = RubberBandDrawMode(item.type);
  if (item.type == 3 || item.type == 11) {
    if (item.orientation == 1) item.elbow = newQ.y != item.p.y ? 2 : 1;
    if (item.orientation == 2) item.elbow = newQ.x != item.p.x ? 1 : 2;
  }
  if (item.hidden) {
    item.hidden = 0;
    return;
  }
  item.q = newQ;
  if (item.q.x == item.p.x && item.q.y == item.p.y) {
    item.hidden = 1;
    item.elbow = item.previousElbow = 0;
    return;
  }
  switch (item.drawMode) {
    case 0: item.p = {item.q.x - item.startDelta.x, item.q.y - item.startDelta.y}; break;
    case 3: RouteFromPinEnd(item, grid); break;
    case 4: RouteNewConnection(item, grid); break;
    case 5: SlideMovingEnd(item); break;
    case 6: TranslateAcross(item); break;
    default: break;
  }
  item.previousElbow = item.elbow;
}

SchPoint PlaceLabelBesideWire(int x1, int y1, int x2, int y2, SchPoint labelOffset, int textWidth, SchPoint grid,
                              int symbolScale) {
  SchPoint at{x1 + labelOffset.x, y1 + labelOffset.y};
  if (y1 == y2) {
    if (std::abs(labelOffset.y) > 4 * grid.y * symbolScale)
      at.y = y1 + (labelOffset.y < 0 ? -1 : 1) * 2 * grid.y * symbolScale;
    if (at.x < x1 || at.x + textWidth > x2) at.x = (x1 + x2) / 2 - textWidth / 2;
  } else {
    if (std::abs(labelOffset.x) > 4 * grid.x * symbolScale)
      at.x = x1 + (labelOffset.x < 0 ? -1 : 1) * 2 * grid.x * symbolScale;
    if (at.y < y1 || at.y > y2) at.y = (y1 + y2) / 2;
  }
  return at;
}
