#include "schematic/simulation/wire_lookup.h"

#include <algorithm>
#include <tuple>

#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"

void WireLookup::Lines::Add(int line, int low, int high, int wire) {
  if (low <= high) {
    spans_.push_back({line, low, high, wire});
  } else {
    // Ends the wrong way round hold their two ends and nothing between.
    spans_.push_back({line, low, low, wire});
    spans_.push_back({line, high, high, wire});
  }
}

void WireLookup::Lines::Build() {
  std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
    return std::tie(a.line, a.low, a.wire) < std::tie(b.line, b.low, b.wire);
  });
  size_ = static_cast<int>(spans_.size());
  lines_.clear();
  lineStarts_.clear();
  reachSoFar_.resize(spans_.size());
  for (int i = 0; i < size_; ++i) {
    const bool lineStarts = i == 0 || spans_[i].line != spans_[i - 1].line;
    if (lineStarts) {
      lines_.push_back(spans_[i].line);
      lineStarts_.push_back(i);
    }
    reachSoFar_[i] = lineStarts ? spans_[i].high : std::max(reachSoFar_[i - 1], spans_[i].high);
  }
  lineStarts_.push_back(size_);
  int leaves = 1;
  while (leaves < size_) leaves *= 2;
  // A tree over the sorted spans laid out as a heap from node 1, each node
  // holding the farthest second end below it.
  reach_.assign(static_cast<std::size_t>(4 * leaves), kLowest);
  struct Filler {
    const std::vector<Span>& spans;
    std::vector<int>& reach;
    int Fill(int node, int lo, int hi) {
      if (hi - lo == 1) return reach[node] = spans[lo].high;
      const int mid = lo + (hi - lo) / 2;
      return reach[node] = std::max(Fill(2 * node, lo, mid), Fill(2 * node + 1, mid, hi));
    }
  };
  if (size_ > 0) Filler{spans_, reach_}.Fill(1, 0, size_);
}

bool WireLookup::Lines::LineRange(int line, int* from, int* end) const {
  auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
  if (at == lines_.end() || *at != line) return false;
  const auto k = at - lines_.begin();
  *from = lineStarts_[k];
  *end = lineStarts_[k + 1];
  return true;
}

int WireLookup::Lines::First(int from, int end, int low, bool past) const {
  auto before = [past, low](const Span& s) { return past ? s.low <= low : s.low < low; };
  return static_cast<int>(std::partition_point(spans_.begin() + from, spans_.begin() + end, before) -
                          spans_.begin());
}

WireLookup::WireLookup() {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == Doc().gCurrentCircuit) wires_.push_back(w);
  for (int i = 0; i < static_cast<int>(wires_.size()); ++i) {
    const WireRecord* wire = wires_[i];
    if (wire->orientation == kWireHorizontal) rows_.Add(wire->y1, wire->x1, wire->x2, i);
    if (wire->orientation == kWireVertical) columns_.Add(wire->x1, wire->y1, wire->y2, i);
  }
  rows_.Build();
  columns_.Build();
}

WireRecord* WireLookup::FirstAt(int x, int y) const {
  int first = -1;
  ForEachAt(x, y, [&first](int i) {
    if (first < 0 || i < first) first = i;
  });
  return first < 0 ? nullptr : wires_[first];
}
