#include "schematic/simulation/wire_contacts.h"

#include <unordered_map>
#include <utility>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/wire_lookup.h"

namespace {

// A wire drawn the way the editor leaves it: on one row or one column with
// its first end the smaller. Only such wires meet as their lines say; any
// other (from a damaged file) is tried against every wire.
bool Regular(const WireRecord* w) {
  if (w->orientation == kWireHorizontal) return w->y1 == w->y2 && w->x1 <= w->x2;
  if (w->orientation == kWireVertical) return w->x1 == w->x2 && w->y1 <= w->y2;
  return false;
}

}  // namespace

WireContacts FindWireContacts(SchematicDocument& doc, const WireLookup& lookup) {
  const std::vector<WireRecord*>& wires = lookup.wires();
  const int count = static_cast<int>(wires.size());
  std::vector<char> regular(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) regular[i] = Regular(wires[i]);
  // Each pair as (from, to): from the wire whose turn finds the other.
  std::vector<std::pair<int, int>> pairs;
  // A drawn wire meets about three others (its neighbours on its line and
  // the wires across its ends), each pair kept both ways.
  pairs.reserve(static_cast<std::size_t>(count) * 6);
  auto join = [&pairs](int a, int b) {
    if (a == b) return;
    pairs.emplace_back(a, b);
    pairs.emplace_back(b, a);
  };

  for (int i = 0; i < count; ++i) {
    const WireRecord* w = wires[i];
    if (!regular[i]) {
      for (int j = 0; j < count; ++j) {
        if (j == i || (regular[j] == 0 && j < i)) continue;  // two odd wires are tried once
        // Such a pair may connect one way only: each way is kept as found.
        int x;
        int y;
        if (ClassifyWirePair(w, wires[j], &x, &y) != kWiresApart) pairs.emplace_back(i, j);
        if (ClassifyWirePair(wires[j], w, &x, &y) != kWiresApart) pairs.emplace_back(j, i);
      }
      continue;
    }
    auto joinRegular = [&](int j) {
      if (regular[j]) join(i, j);
    };
    // Spans of one line that overlap or touch: each pair is found from the
    // span that starts first (or from both when they start together).
    // A wire's ends on the wires across it: tees and corners.
    if (w->orientation == kWireHorizontal) {
      lookup.rows().ForEachStartingIn(w->y1, w->x1, w->x2, joinRegular);
      lookup.columns().ForEachAt(w->x1, w->y1, joinRegular);
      lookup.columns().ForEachAt(w->x2, w->y2, joinRegular);
    } else {
      lookup.columns().ForEachStartingIn(w->x1, w->y1, w->y2, joinRegular);
      lookup.rows().ForEachAt(w->y1, w->x1, joinRegular);
      lookup.rows().ForEachAt(w->y2, w->x2, joinRegular);
    }
  }

  // Wires crossing where a dot sits.
  std::vector<int> across;
  const JunctionRecord* dot = doc.gJunctionListHead;
  for (int d = 0; dot && d < doc.gJunctionCount; ++d, dot = dot->next) {
    if (dot->disabled || dot->owner != doc.gCurrentCircuit) continue;
    across.clear();
    lookup.columns().ForEachAt(dot->x, dot->y, [&](int j) {
      if (regular[j]) across.push_back(j);
    });
    if (across.empty()) continue;
    lookup.rows().ForEachAt(dot->y, dot->x, [&](int i) {
      if (!regular[i]) return;
      for (int j : across) join(i, j);
    });
  }

  // Wires carrying one label.
  std::unordered_map<const NodeLabelRecord*, int> firstWithLabel;
  for (int i = 0; i < count; ++i) {
    if (!wires[i]->label) continue;
    auto [at, fresh] = firstWithLabel.emplace(wires[i]->label, i);
    if (!fresh) join(at->second, i);
  }

  WireContacts contacts;
  contacts.offsets.assign(static_cast<std::size_t>(count) + 1, 0);
  for (const auto& [a, b] : pairs) ++contacts.offsets[a + 1];
  for (int i = 0; i < count; ++i) contacts.offsets[i + 1] += contacts.offsets[i];
  contacts.adjacent.resize(contacts.offsets[count]);
  std::vector<int> fill(contacts.offsets.begin(), contacts.offsets.end() - 1);
  for (const auto& [a, b] : pairs) contacts.adjacent[fill[a]++] = b;
  return contacts;
}
WireContacts FindWireContacts(const WireLookup& lookup) { return FindWireContacts(Doc(), lookup); }
