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

namespace {

// No two spans share their line, first end and wire: the order is total.
template <typename Span>
bool SpanBefore(const Span& a, const Span& b) {
  return std::tie(a.line, a.low, a.wire) < std::tie(b.line, b.low, b.wire);
}

template <typename Span>
bool LowBefore(const Span& a, const Span& b) {
  return std::tie(a.low, a.wire) < std::tie(b.low, b.wire);
}

}  // namespace

void WireLookup::Lines::Sort() {
  if (spans_.size() < 2) return;
  const auto [lowest, highest] =
      std::minmax_element(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.line < b.line; });
  const long long range = static_cast<long long>(highest->line) - lowest->line + 1;
  if (range > 8 * static_cast<long long>(spans_.size()) + 4096) {
    std::sort(spans_.begin(), spans_.end(), SpanBefore<Span>);
    return;
  }
  // The lines of a drawn page lie close together: the spans are dealt out
  // by line, and each line's spans, added by wire and mostly along the line
  // already, are sorted only when they are not. The order is the one a
  // sort of the whole list gives.
  const int first = lowest->line;
  const auto lineOf = [first](const Span& s) {
    return static_cast<std::size_t>(static_cast<long long>(s.line) - first);
  };
  std::vector<int> start(static_cast<std::size_t>(range) + 1, 0);
  for (const Span& s : spans_) ++start[lineOf(s) + 1];
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<Span> sorted(spans_.size());
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (const Span& s : spans_) sorted[static_cast<std::size_t>(fill[lineOf(s)]++)] = s;
  for (std::size_t k = 0; k + 1 < start.size(); ++k) {
    const auto from = sorted.begin() + start[k];
    const auto to = sorted.begin() + start[k + 1];
    if (!std::is_sorted(from, to, LowBefore<Span>)) std::sort(from, to, LowBefore<Span>);
  }
  spans_.swap(sorted);
}

void WireLookup::Lines::Build() {
  Sort();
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
  // Where the lines lie close together (a drawn page: rows and columns on
  // its grid), a table by line finds a line's spans at once.
  lineAt_.clear();
  if (!lines_.empty()) {
    const long long range = static_cast<long long>(lines_.back()) - lines_.front() + 1;
    if (range <= 8 * static_cast<long long>(lines_.size()) + 4096) {
      lineAt_.assign(static_cast<std::size_t>(range), -1);
      for (std::size_t k = 0; k < lines_.size(); ++k)
        lineAt_[static_cast<std::size_t>(static_cast<long long>(lines_[k]) - lines_.front())] = static_cast<int>(k);
    }
  }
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
  long long k = -1;
  if (!lineAt_.empty()) {
    const long long at = static_cast<long long>(line) - lines_.front();
    if (at < 0 || at >= static_cast<long long>(lineAt_.size())) return false;
    k = lineAt_[static_cast<std::size_t>(at)];
  } else {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    if (at != lines_.end() && *at == line) k = at - lines_.begin();
  }
  if (k < 0) return false;
  *from = lineStarts_[static_cast<std::size_t>(k)];
  *end = lineStarts_[static_cast<std::size_t>(k) + 1];
  return true;
}

int WireLookup::Lines::First(int from, int end, int low, bool past) const {
  auto before = [past, low](const Span& s) { return past ? s.low <= low : s.low < low; };
  return static_cast<int>(std::partition_point(spans_.begin() + from, spans_.begin() + end, before) - spans_.begin());
}

WireLookup::WireLookup() : WireLookup(Doc()) {}

WireLookup::WireLookup(const SchematicDocument& doc) {
  wires_.reserve(static_cast<std::size_t>(std::max(doc.gWireCount, 0)));
  WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == doc.gCurrentCircuit) wires_.push_back(w);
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
