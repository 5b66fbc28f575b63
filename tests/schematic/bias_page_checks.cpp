/*
 * Finds where the nets and parts of the top circuit run on the device, and judges a paint's bias
 * texts against them. PageRunsOnDevice turns wires, part outlines and pins into device segments
 * through Run, so the paint's mapping must still stand when it is called. BiasValuePlaceFaults
 * then measures each expected value against those segments with Distance, and collects a line for
 * each misplaced or undrawn text; an empty result means that the checks passed.
 */
#include "tests/schematic/bias_page_checks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"

namespace {

// From the box to the segment's nearest point.
double Distance(const ShownText& box, const PageRun& r) {
  // Sampled about once per device unit along the longer axis, so the result is close rather than
  // exact. For a box 10..30 by 10..20 and the point (33, 24), dx is 3 and dy is 4, giving 5; a
  // point inside the box gives 0.
  double best = 1e9;
  // At least one step, so that a pin, whose two ends coincide, does not divide by zero.
  const int steps = std::max(1, static_cast<int>(std::max(std::abs(r.x2 - r.x1), std::abs(r.y2 - r.y1))));
  for (int i = 0; i <= steps; ++i) {
    const double x = r.x1 + (r.x2 - r.x1) * i / steps, y = r.y1 + (r.y2 - r.y1) * i / steps;
    const double dx = std::max({box.left - x, 0.0, x - box.right}), dy = std::max({box.top - y, 0.0, y - box.bottom});
    best = std::min(best, std::hypot(dx, dy));
  }
  return best;
}

PageRun Run(const std::string& net, const std::string& part, int x1, int y1, int x2, int y2) {
  int dx1, dy1, dx2, dy2;
  SchematicToDevice(x1, y1, &dx1, &dy1);
  SchematicToDevice(x2, y2, &dx2, &dy2);
  return {net,
          part,
          static_cast<double>(dx1),
          static_cast<double>(dy1),
          static_cast<double>(dx2),
          static_cast<double>(dy2)};
}

}  // namespace

std::vector<PageRun> PageRunsOnDevice() {
  std::vector<PageRun> runs;
  const SubcktRecord* top = Doc().gSubcktListHead;
  // Without a node table no net has a name to look up, so the result is empty.
  const NodeRecord* table = top ? top->nodeTable : nullptr;
  if (!table) return runs;
  for (const WireRecord* w = Doc().gWireListHead; w; w = w->next)
    if (w->owner == top && w->node >= 0) runs.push_back(Run(table[w->node].name, "", w->x1, w->y1, w->x2, w->y2));
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next) {
    // Only parts of the top circuit count: their pins' node numbers index the top circuit's table.
    if (p->owner != top || !p->symbol) continue;
    // The box is relative to the part's origin; its four edges become runs with no net, which the
    // voltage check skips.
    const int x1 = p->x + p->box.x1, y1 = p->y + p->box.y1, x2 = p->x + p->box.x2, y2 = p->y + p->box.y2;
    for (const auto& [ax, ay, bx, by] : {std::tuple{x1, y1, x2, y1}, std::tuple{x1, y2, x2, y2},
                                         std::tuple{x1, y1, x1, y2}, std::tuple{x2, y1, x2, y2}})
      runs.push_back(Run("", p->reference, ax, ay, bx, by));
    for (int n = 0; p->pinNodes && n < p->symbol->pinCount; ++n) {
      PinGeometry g;
      if (p->pinNodes[n].node < 0 || !GetPinGeometry(p, n, &g)) continue;
      // A pin is a run of no length that carries both its net and its part, so it serves the
      // voltage check and the current check alike.
      runs.push_back(Run(table[p->pinNodes[n].node].name, p->reference, g.x, g.y, g.x, g.y));
    }
  }
  return runs;
}

std::vector<std::string> BiasValuePlaceFaults(const std::vector<ShownText>& texts, const std::vector<PageRun>& runs) {
  std::vector<std::string> faults;
  // Looks the text up exactly and records a fault when it is missing, so callers just skip a null
  // result.
  const auto find = [&](const std::string& text) -> const ShownText* {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const ShownText& t) { return t.text == text; });
    if (it == texts.end()) faults.push_back(text + " is not drawn");
    return it == texts.end() ? nullptr : &*it;
  };
  const auto where = [](const ShownText& t) {
    std::ostringstream out;
    out << t.text << " at " << t.left << "," << t.top;
    return out.str();
  };
  // The nets' names on the page: each names its own node.
  const std::vector<std::string> names{"VCC", "VEE", "A", "B", "Y"};
  // Each voltage by its net, each current by its source.
  const std::vector<std::pair<std::string, std::string>> voltages{
      {"15V", "VCC"}, {"-15V", "VEE"}, {"11.35V", "1"}, {"13.19uV", "2"}, {"1.827V", "3"}};
  const std::vector<std::pair<std::string, std::string>> currents{{"-1.827mA", "VP"}, {"0A", "VN"}};
  for (const auto& [text, net] : voltages) {
    const ShownText* value = find(text);
    if (!value) continue;
    // A character is taken as half the text's height: a value 12 units high needs 6 units clear on
    // its left and right.
    const double line = value->bottom - value->top, character = line / 2;
    for (const std::string& name : names) {
      const ShownText* label = find(name);
      if (!label || name == net) continue;
      if (value->left - character < label->right && label->left < value->right + character &&
          value->top < label->bottom && label->top < value->bottom)
        faults.push_back(where(*value) + " stands beside the name " + where(*label));
    }
    const PageRun* nearest = nullptr;
    double distance = 1e9;
    for (const PageRun& r : runs) {
      if (r.net.empty()) continue;
      const double d = Distance(*value, r);
      if (d < distance) nearest = &r, distance = d;
    }
    // The nearest net must be the value's own; only then is the distance held to one line of text.
    if (!nearest || nearest->net != net)
      faults.push_back(where(*value) + " is nearest to net " + (nearest ? nearest->net : std::string("none")));
    else if (distance > line)
      faults.push_back(where(*value) + " is " + std::to_string(distance) + " away from its net");
  }
  for (const auto& [text, part] : currents) {
    const ShownText* value = find(text);
    if (!value) continue;
    // Stays huge when the part has no runs, so a part missing from the page is reported as far
    // away.
    double own = 1e9;
    for (const PageRun& r : runs)
      if (r.part == part) own = std::min(own, Distance(*value, r));
    if (own > value->bottom - value->top) faults.push_back(where(*value) + " is far from " + part);
  }
  return faults;
}
