#include "schematic/drawing/bias_label_places.h"

#include <algorithm>
#include <cstring>

#include "schematic/drawing/text_box_estimate.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/wires.h"

namespace {

// Alignment codes of the labels: h 0 left, 1 centre, 2 right; v 0 bottom,
// 1 centre, 2 top.
constexpr int kLeft = 0, kRight = 2;
constexpr int kBottom = 0, kMiddle = 1, kTop = 2;

bool Overlap(const SheetBox& a, const SheetBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Touching counts for a line: a wire is a box of no width.
bool Touches(const SheetBox& a, const SheetBox& line) {
  return a.left <= line.right && line.left <= a.right && a.top <= line.bottom && line.top <= a.bottom;
}

SheetBox Grown(const SheetBox& b, int dx, int dy) { return {b.left - dx, b.top - dy, b.right + dx, b.bottom + dy}; }

struct Place {
  int x, y, h, v;
};

SheetBox LettersOf(const Place& p, int length) {
  const qv::TextHAlign h = p.h == kLeft    ? qv::TextHAlign::Left
                           : p.h == kRight ? qv::TextHAlign::Right
                                           : qv::TextHAlign::Centre;
  if (p.v == kMiddle) {
    SheetBox box = EstimatedTextBox(p.x, p.y, static_cast<std::size_t>(length), h, qv::TextVAlign::Top, false);
    const int half = (box.bottom - box.top) / 2;
    box.top -= half;
    box.bottom -= half;
    return box;
  }
  return EstimatedTextBox(p.x, p.y, static_cast<std::size_t>(length), h,
                          p.v == kBottom ? qv::TextVAlign::Bottom : qv::TextVAlign::Top, false);
}

// A value is drawn on an opaque box, its whole cell: that is what covers
// the page's letters.
SheetBox BoxOf(const Place& p, int length) { return Grown(LettersOf(p, length), 0, EstimatedCharHeight() / 6); }

// Beside a wire: above and below a horizontal one, right and left of a
// vertical one, along its length.
void PlacesBesideWire(const SheetBox& w, std::vector<Place>* places) {
  const int cw = EstimatedCharWidth(), ch = EstimatedCharHeight();
  if (w.top == w.bottom) {
    for (int x = w.left + cw; x <= std::max(w.left + cw, w.right - cw); x += cw) {
      places->push_back({x, w.top - ch / 4, kLeft, kBottom});
      places->push_back({x, w.top + ch / 4, kLeft, kTop});
    }
  } else {
    for (int y = w.top + ch / 4; y <= std::max(w.top + ch / 4, w.bottom - ch); y += std::max(1, ch / 2)) {
      places->push_back({w.left + cw / 2, y, kLeft, kTop});
      places->push_back({w.left - cw / 2, y, kRight, kTop});
    }
  }
}

// The four corners around a point (a pin's end).
void PlacesAroundPoint(int x, int y, std::vector<Place>* places) {
  const int cw = EstimatedCharWidth(), ch = EstimatedCharHeight();
  places->push_back({x + cw / 2, y + ch / 4, kLeft, kTop});
  places->push_back({x + cw / 2, y - ch / 4, kLeft, kBottom});
  places->push_back({x - cw / 2, y + ch / 4, kRight, kTop});
  places->push_back({x - cw / 2, y - ch / 4, kRight, kBottom});
}

// Every place whose letters come within a line of a point, row by row and
// a half character apart: where the four corners are taken (pins set
// straight onto each other, their texts close around them).
void PlacesNearPoint(int x, int y, int length, std::vector<Place>* places) {
  const int cw = EstimatedCharWidth(), ch = EstimatedCharHeight();
  const int width = length * cw;
  for (int top = y - 2 * ch; top <= y + ch; top += std::max(1, ch / 4))
    for (int left = x - width - ch; left <= x + ch; left += std::max(1, cw / 2)) places->push_back({left, top, kLeft, kTop});
}

// Along the four sides of a part's body.
void PlacesAroundBody(const SheetBox& b, std::vector<Place>* places) {
  const int cw = EstimatedCharWidth(), ch = EstimatedCharHeight();
  for (int y = b.top; y <= b.bottom; y += std::max(1, ch / 2)) {
    places->push_back({b.right + cw / 2, y, kLeft, kTop});
    places->push_back({b.left - cw / 2, y, kRight, kTop});
  }
  for (int x = b.left; x <= b.right; x += cw) {
    places->push_back({x, b.top - ch / 4, kLeft, kBottom});
    places->push_back({x, b.bottom + ch / 4, kLeft, kTop});
  }
}

// The nodes a value belongs to: a voltage's node, or every node of a
// current's part.
std::vector<int> OwnNodes(const BiasLabel& label, const BiasPlaceMarks& marks) {
  std::vector<int> nodes;
  if (label.node >= 0) nodes.push_back(label.node);
  for (const BiasPlaceMarks::Pin& pin : marks.pins)
    if (label.part && pin.part == label.part) nodes.push_back(pin.node);
  return nodes;
}

bool Own(const std::vector<int>& nodes, int node) { return std::find(nodes.begin(), nodes.end(), node) != nodes.end(); }

bool Clear(const SheetBox& box, const BiasLabel& label, const std::vector<int>& own, const BiasPlaceMarks& marks) {
  for (const SheetBox& text : View().gDrawState.pageTexts)
    if (Overlap(box, text)) return false;
  for (const BiasPlaceMarks::Body& body : marks.bodies) {
    if (body.part == label.part) continue;
    // A value may touch a body's outline, not cross it.
    if (Overlap(box, Grown(body.box, -1, -1))) return false;
  }
  // Beside another net's name the value reads as that net's: a character
  // of room along the name, a quarter of a line across it.
  const SheetBox roomy = Grown(box, EstimatedCharWidth(), EstimatedCharHeight() / 4);
  for (const BiasPlaceMarks::NetBox& name : marks.names)
    if (!Own(own, name.node) && Overlap(roomy, name.box)) return false;
  // Along another net's wire, a quarter of a line of room.
  const int reach = std::max(2, EstimatedCharHeight() / 4);
  for (const std::vector<BiasPlaceMarks::NetBox>* lines : {&marks.wires, &marks.leads}) {
    for (const BiasPlaceMarks::NetBox& line : *lines) {
      if (Touches(box, line.box)) return false;
      if (!Own(own, line.node) && Touches(Grown(box, reach, reach), line.box)) return false;
    }
  }
  return true;
}

}  // namespace

BiasPlaceMarks GatherBiasPlaceMarks() {
  BiasPlaceMarks marks;
  const SubcktRecord* top = Doc().gSubcktListHead;
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != top) continue;
    marks.wires.push_back({{w->x1, w->y1, w->x2, w->y2}, w->node});
    if (w->label && !w->label->disabled)
      marks.names.push_back({EstimatedTextBox(w->label->x, w->label->y, std::strlen(w->label->name),
                                              qv::TextHAlign::Left, qv::TextVAlign::Baseline, false),
                             w->node});
  }
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != top || !part->symbol) continue;
    const SheetBox body{std::min(part->x + part->box.x1, part->x + part->box.x2),
                        std::min(part->y + part->box.y1, part->y + part->box.y2),
                        std::max(part->x + part->box.x1, part->x + part->box.x2),
                        std::max(part->y + part->box.y1, part->y + part->box.y2)};
    marks.bodies.push_back({body, part});
    if (!part->pinNodes) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      const PinNodeEntry& entry = part->pinNodes[n];
      PinGeometry g;
      if (entry.node < 0 || !GetPinGeometry(part, n, &g)) continue;
      marks.pins.push_back({g.x, g.y, entry.node, part});
      if (g.farX != g.x || g.farY != g.y)
        marks.leads.push_back({{std::min(g.x, g.farX), std::min(g.y, g.farY), std::max(g.x, g.farX),
                                std::max(g.y, g.farY)},
                               entry.node});
      if (entry.label && !entry.label->disabled)
        marks.names.push_back({EstimatedTextBox(entry.label->x, entry.label->y, std::strlen(entry.label->name),
                                                qv::TextHAlign::Left, qv::TextVAlign::Baseline, false),
                               entry.node});
    }
  }
  return marks;
}

BiasLabel ClearBiasPlace(const BiasLabel& label, const BiasPlaceMarks& marks) {
  const std::vector<int> own = OwnNodes(label, marks);
  const Place proposed{label.x, label.y, label.hAlign, label.vAlign};
  if (Clear(BoxOf(proposed, label.length), label, own, marks)) return label;

  // The places beside what is the value's own, the nearest to the
  // proposed one first.
  std::vector<Place> places;
  if (label.node >= 0) {
    for (const BiasPlaceMarks::NetBox& wire : marks.wires)
      if (wire.node == label.node) PlacesBesideWire(wire.box, &places);
    for (const BiasPlaceMarks::Pin& pin : marks.pins)
      if (pin.node == label.node) PlacesAroundPoint(pin.x, pin.y, &places);
  } else {
    for (const BiasPlaceMarks::Pin& pin : marks.pins)
      if (pin.part == label.part) PlacesAroundPoint(pin.x, pin.y, &places);
    for (const BiasPlaceMarks::Body& body : marks.bodies)
      if (body.part == label.part) PlacesAroundBody(body.box, &places);
  }
  auto distance = [&](const Place& p) {
    const long long dx = p.x - proposed.x, dy = p.y - proposed.y;
    return dx * dx + dy * dy;
  };
  const auto firstClear = [&](std::vector<Place>& candidates, BiasLabel* placed) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Place& a, const Place& b) { return distance(a) < distance(b); });
    for (const Place& p : candidates) {
      if (!Clear(BoxOf(p, label.length), label, own, marks)) continue;
      *placed = label;
      placed->x = p.x;
      placed->y = p.y;
      placed->hAlign = p.h;
      placed->vAlign = p.v;
      return true;
    }
    return false;
  };
  BiasLabel placed;
  if (firstClear(places, &placed)) return placed;
  // Nothing beside: anywhere within a line of the value's own pins.
  std::vector<Place> near;
  for (const BiasPlaceMarks::Pin& pin : marks.pins)
    if (label.node >= 0 ? pin.node == label.node : pin.part == label.part)
      PlacesNearPoint(pin.x, pin.y, label.length, &near);
  if (firstClear(near, &placed)) return placed;
  return label;
}
