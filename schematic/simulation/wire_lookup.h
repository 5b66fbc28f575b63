// The enabled wires of the current circuit found by the points on them,
// instead of by walking the wire list: horizontal wires by row, vertical
// ones by column, the spans of each line sorted by their first end with the
// farthest reach kept over every stretch of them, so that the spans holding
// a point are found in logarithmic time plus one step a span found.
//
// A wire holds a point as PointOnWire says: a horizontal wire on its row y1
// from x1 to x2, a vertical one on its column x1 from y1 to y2. A wire whose
// ends are the wrong way round holds only its two ends; a wire of another
// orientation holds no point.
#pragma once

#include <vector>

struct SchematicDocument;
struct WireRecord;

class WireLookup {
 public:
  // Spans of one kind of line (rows or columns).
  class Lines {
   public:
    void Add(int line, int low, int high, int wire);
    void Build();
    // Calls visit(wire) for every span on the line holding p.
    template <typename Visit>
    void ForEachAt(int line, int p, Visit&& visit) const {
      int from = 0;
      int end = 0;
      if (!LineRange(line, &from, &end)) return;
      const int to = First(from, end, p, true);
      // The spans that reach p usually sit just before `to`: walk back
      // until no earlier span of the line reaches that far, a few steps at
      // most; a longer walk goes through the tree instead. Found spans are
      // visited by index, as the tree visits them.
      int found[kShortRun];
      int n = 0;
      int i = to - 1;
      for (; i >= from && n < kShortRun && to - i <= kShortRun; --i) {
        if (reachSoFar_[i] < p) break;
        if (spans_[i].high >= p) found[n++] = spans_[i].wire;
      }
      if (i < from || reachSoFar_[i] < p) {
        while (n > 0) visit(found[--n]);
      } else {
        Stab(1, 0, size_, from, to, p, visit);
      }
    }
    // Calls visit(wire) for every span on the line whose first end lies in
    // [low, high].
    template <typename Visit>
    void ForEachStartingIn(int line, int low, int high, Visit&& visit) const {
      int from = 0;
      int end = 0;
      if (!LineRange(line, &from, &end)) return;
      const int to = First(from, end, high, true);
      for (int i = First(from, end, low); i < to; ++i) visit(spans_[i].wire);
    }

   private:
    struct Span {
      int line;
      int low;
      int high;
      int wire;
    };
    static constexpr int kLowest = -2147483647 - 1;
    static constexpr int kShortRun = 16;
    // Puts the spans in order of line, first end and wire.
    void Sort();
    // The spans of a line, [*from, *end); false when it has none.
    bool LineRange(int line, int* from, int* end) const;
    // The first span of [from, end) whose first end is at or after low;
    // after it when past is set.
    int First(int from, int end, int low, bool past = false) const;
    template <typename Visit>
    void Stab(int node, int lo, int hi, int from, int to, int p, Visit& visit) const {
      if (hi <= from || to <= lo || reach_[node] < p) return;
      if (hi - lo == 1) {
        visit(spans_[lo].wire);
        return;
      }
      const int mid = lo + (hi - lo) / 2;
      Stab(2 * node, lo, mid, from, to, p, visit);
      Stab(2 * node + 1, mid, hi, from, to, p, visit);
    }
    std::vector<Span> spans_;
    // The lines that have spans, ascending, and where each one's spans
    // start (one more entry: the end). Searching these small arrays first
    // keeps a lookup off the spans of other lines.
    std::vector<int> lines_;
    std::vector<int> lineStarts_;
    // Where lines lie close: for each line from the first, the index of its
    // entry in lines_, -1 for none; empty otherwise.
    std::vector<int> lineAt_;
    std::vector<int> reachSoFar_;  // the largest second end of a line up to each span
    std::vector<int> reach_;  // the largest second end under each tree node
    int size_ = 0;
  };

  // Collects and sorts the current circuit's enabled wires.
  WireLookup();
  explicit WireLookup(const SchematicDocument& document);

  // The wires in list order; the lookups give indexes into it.
  const std::vector<WireRecord*>& wires() const { return wires_; }
  const Lines& rows() const { return rows_; }
  const Lines& columns() const { return columns_; }

  // Calls visit(index) for every wire holding the point.
  template <typename Visit>
  void ForEachAt(int x, int y, Visit&& visit) const {
    rows_.ForEachAt(y, x, visit);
    columns_.ForEachAt(x, y, visit);
  }
  // The first wire in list order holding the point; null when none.
  WireRecord* FirstAt(int x, int y) const;

 private:
  std::vector<WireRecord*> wires_;
  Lines rows_;
  Lines columns_;
};
