#include "viewer/plot/trace_columns.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <thread>

namespace qv::viewer {
namespace {

template <bool kClamp>
double Held(double v, const TraceWindow& w) {
  if constexpr (kClamp) return std::clamp(v, w.clampYMin, w.clampYMax);
  return v;
}

// Whether X never falls over [b - 1, e).
bool XRises(const double* x, int b, int e) {
  unsigned bad = 0;
  for (int i = b; i < e; ++i) bad |= static_cast<unsigned>(!(x[i] >= x[i - 1]));
  return bad == 0;
}

// Whether run [b, e) can be reduced, with its lowest and highest points.
template <bool kClamp>
bool ScanRun(const double* x, const double* y, int b, int e, const TraceWindow& w, int* lowAt, int* highAt) {
  const double before = Held<kClamp>(y[b - 1], w);
  // With X never falling, the first and last X bound all of them.
  if (!(x[b - 1] >= w.xMin && x[e - 1] <= w.xMax && before >= w.yMin && before <= w.yMax)) return false;
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  unsigned bad = 0;
  for (int i = b; i < e; ++i) {
    const double v = Held<kClamp>(y[i], w);
    // Written without branches so that the loop runs on vector registers;
    // a NaN fails every comparison and so counts as outside.
    bad |= static_cast<unsigned>(!(x[i] >= x[i - 1])) | static_cast<unsigned>(!(v >= w.yMin)) |
           static_cast<unsigned>(!(v <= w.yMax));
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  if (bad) return false;
  int l = -1, h = -1;
  for (int i = b; l < 0 || h < 0; ++i) {
    const double v = Held<kClamp>(y[i], w);
    if (l < 0 && v == low) l = i;
    if (h < 0 && v == high) h = i;
  }
  *lowAt = l;
  *highAt = h;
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
  while (b < end) {
    // The column's end, found by doubling steps and halving: exact where X
    // does not fall, and where it does the run fails its scan below.
    const int column = columnOf(x[b]);
    int inside = b;
    int outside = end;
    for (long step = 1; b + step < end; step *= 2) {
      const int probe = static_cast<int>(b + step);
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
    } else if (w.clampY ? ScanRun<true>(x, y, b, outside, w, &run.low, &run.high)
                        : ScanRun<false>(x, y, b, outside, w, &run.low, &run.high)) {
      run.kind = RunKind::Reduced;
    }
    Append(run, out);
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
  std::vector<std::thread> workers;
  for (int k = 1; k < parts; ++k) {
    std::vector<ColumnRun>* piece = &pieces[static_cast<std::size_t>(k)];
    try {
      workers.emplace_back(SplitPart, x, y, bound(k), bound(k + 1), std::cref(window), std::cref(columnOf), piece);
    } catch (const std::system_error&) {
      // No thread to be had: this part is done here.
      SplitPart(x, y, bound(k), bound(k + 1), window, columnOf, piece);
    }
  }
  SplitPart(x, y, bound(0), bound(1), window, columnOf, &pieces[0]);
  for (std::thread& t : workers) t.join();
  for (std::vector<ColumnRun>& piece : pieces) {
    for (const ColumnRun& run : piece) Append(run, &runs);
  }
  return runs;
}

}  // namespace qv::viewer
