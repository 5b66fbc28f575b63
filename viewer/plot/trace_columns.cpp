#include "viewer/plot/trace_columns.h"

#include <algorithm>
#include <limits>

#include "common/parallel_parts.h"
#include "viewer/data/double_pair.h"

namespace qv::viewer {
namespace {

// Whether X never falls over [b - 1, e).
bool XRises(const double* x, int b, int e) {
  unsigned bad = 0;
  for (int i = b; i < e; ++i) bad |= static_cast<unsigned>(!(x[i] >= x[i - 1]));
  return bad == 0;
}

// A run is scanned in blocks of this many points, keeping each block's
// least and greatest value: the first point of either is then looked for
// in one block, not along the whole run.
constexpr int kScanBlock = 256;

inline DoublePair Splat(double v) { return DoublePair{v, v}; }

// The first point of [b, e) whose value is v.
int FirstAt(const double* y, int b, int e, double v) {
  for (int i = b; i < e; ++i) {
    if (y[i] == v) return i;
  }
  return b;
}

// The least and greatest values of points [s, t), false when X falls
// somewhere in [s - 1, t) or a value is NaN. Only arithmetic runs in the
// loop, so that it stays in vector registers: X falls where a step is
// negative, and a NaN (or an infinity, which lies outside any window
// anyway) turns the sum of steps and values times zero into a NaN. Two
// pairs of lanes keep neighbouring points from waiting for each other.
bool ScanBlock(const double* x, const double* y, int s, int t, double* low, double* high) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  DoublePair lo[2] = {Splat(kInfinity), Splat(kInfinity)};
  DoublePair hi[2] = {Splat(-kInfinity), Splat(-kInfinity)};
  DoublePair step[2] = {Splat(kInfinity), Splat(kInfinity)};
  DoublePair nan[2] = {Splat(0), Splat(0)};
  int i = s;
  for (; i + 4 <= t; i += 4) {
    for (int k = 0; k < 2; ++k) {
      const DoublePair v = LoadPair(y + i + 2 * k);
      const DoublePair d = LoadPair(x + i + 2 * k) - LoadPair(x + i + 2 * k - 1);
      step[k] = d < step[k] ? d : step[k];
      nan[k] += (d + v) * 0.0;
      lo[k] = v < lo[k] ? v : lo[k];
      hi[k] = v > hi[k] ? v : hi[k];
    }
  }
  const DoublePair least = step[0] < step[1] ? step[0] : step[1];
  const DoublePair sum = nan[0] + nan[1];
  bool ok = least[0] >= 0 && least[1] >= 0 && sum[0] + sum[1] == 0;
  double l = std::min(std::min(lo[0][0], lo[0][1]), std::min(lo[1][0], lo[1][1]));
  double h = std::max(std::max(hi[0][0], hi[0][1]), std::max(hi[1][0], hi[1][1]));
  for (; i < t; ++i) {
    const double v = y[i];
    ok = ok && x[i] >= x[i - 1] && v == v;
    l = std::min(l, v);
    h = std::max(h, v);
  }
  *low = l;
  *high = h;
  return ok;
}

// Whether run [b, e) can be reduced, with its lowest and highest points.
bool ScanRun(const double* x, const double* y, int b, int e, const TraceWindow& w, int* lowAt, int* highAt) {
  const double before = y[b - 1];
  // With X never falling, the first and last X bound all of them.
  if (!(x[b - 1] >= w.xMin && x[e - 1] <= w.xMax && before >= w.yMin && before <= w.yMax)) return false;
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  int lowBlock = b;
  int highBlock = b;
  for (int s = b; s < e; s += kScanBlock) {
    const int t = std::min(e, s + kScanBlock);
    double blockLow, blockHigh;
    if (!ScanBlock(x, y, s, t, &blockLow, &blockHigh)) return false;
    // Only a lower value moves the block on: the first block that has the
    // least value holds its first point.
    if (blockLow < low) {
      low = blockLow;
      lowBlock = s;
    }
    if (blockHigh > high) {
      high = blockHigh;
      highBlock = s;
    }
  }
  // Every point inside the window: the least and greatest values are.
  if (!(low >= w.yMin && high <= w.yMax)) return false;
  *lowAt = FirstAt(y, lowBlock, std::min(e, lowBlock + kScanBlock), low);
  *highAt = FirstAt(y, highBlock, std::min(e, highBlock + kScanBlock), high);
  return true;
}

// Neighbouring runs of the same kind that need no columns are one.
void Append(const ColumnRun& run, std::vector<ColumnRun>* out) {
  if (run.kind != RunKind::Reduced && !out->empty() && out->back().kind == run.kind && out->back().end == run.begin) {
    out->back().end = run.end;
  } else {
    out->push_back(run);
  }
}

void SplitPart(const double* x, const double* y, int begin, int end, const TraceWindow& w,
               const std::function<int(double)>& columnOf, std::vector<ColumnRun>* out) {
  int b = begin;
  int length = 0;  // the points of the column before
  while (b < end) {
    // The column's end, found by doubling steps and halving: exact where X
    // does not fall, and where it does the run fails its scan below. A
    // column first looks as long as the one before (so they are where X
    // rises evenly): its end is then found beside the points about to be
    // scanned, not by probes far ahead, each a miss of the cache.
    const int column = columnOf(x[b]);
    int inside = b;
    int outside = end;
    bool found = false;
    if (length > 0 && b + length < end) {
      const int probe = b + length;
      if (columnOf(x[probe]) != column) {
        outside = probe;
        found = true;
        if (columnOf(x[probe - 1]) == column) inside = probe - 1;
      } else {
        inside = probe;
      }
    }
    for (long step = 1; !found && inside + step < end; step *= 2) {
      const int probe = static_cast<int>(inside + step);
      if (columnOf(x[probe]) != column) {
        outside = probe;
        break;
      }
      inside = probe;
    }
    while (outside - inside > 1) {
      const int middle = inside + (outside - inside) / 2;
      if (columnOf(x[middle]) == column) inside = middle;
      else outside = middle;
    }
    ColumnRun run;
    run.begin = b;
    run.end = outside;
    if (x[b - 1] > w.xMax) {
      if (XRises(x, b, outside)) run.kind = RunKind::BeyondRight;
    } else if (ScanRun(x, y, b, outside, w, &run.low, &run.high)) {
      run.kind = RunKind::Reduced;
    }
    Append(run, out);
    length = outside - b;
    b = outside;
  }
}

}  // namespace

std::vector<ColumnRun> SplitTraceIntoColumns(const double* x, const double* y, int begin, int end,
                                             const TraceWindow& window, const std::function<int(double)>& columnOf,
                                             int threads) {
  std::vector<ColumnRun> runs;
  if (begin < 1 || end <= begin) return runs;
  const int parts = std::max(1, std::min(threads, end - begin));
  std::vector<std::vector<ColumnRun>> pieces(static_cast<std::size_t>(parts));
  auto bound = [&](int k) { return begin + static_cast<int>(static_cast<long long>(end - begin) * k / parts); };
  qv::RunInParallel(parts, [&](int k) {
    SplitPart(x, y, bound(k), bound(k + 1), window, columnOf, &pieces[static_cast<std::size_t>(k)]);
  });
  for (std::vector<ColumnRun>& piece : pieces) {
    for (const ColumnRun& run : piece) Append(run, &runs);
  }
  return runs;
}

}  // namespace qv::viewer
