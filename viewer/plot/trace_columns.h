// Long solid traces on raster devices: a pixel column shows no more of the
// points that fall into it than the first, the lowest, the highest and the
// last. Where X does not fall, the points of a column are found by searching
// for the column's ends instead of placing every point, and long traces are
// split over several threads; the drawing itself stays with the caller.
#pragma once

#include <functional>
#include <vector>

namespace qv::viewer {

// The window a point must lie in to be drawn without clipping. Points
// beyond it are never moved onto its edges: the segments that reach them
// are cut where they cross the edges, so a trace keeps its shape in every
// zoom.
struct TraceWindow {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// Consecutive points [begin, end) of a trace, with what they need:
// - Reduced: the run lies in one pixel column and inside the window, as
//   does the point before it, and X never falls from that point on; low
//   and high are its first points of least and greatest Y.
// - BeyondRight: the run and the point before it lie right of the window
//   and X never falls: no line between them reaches the window.
// - PointByPoint: any other run.
enum class RunKind { PointByPoint, Reduced, BeyondRight };

struct ColumnRun {
  int begin = 0;
  int end = 0;
  RunKind kind = RunKind::PointByPoint;
  int low = 0;
  int high = 0;
};

// Splits points [begin, end) of the trace (begin >= 1) into runs, in order,
// using at most `threads` threads. columnOf gives the device column of an
// X value; it is called from those threads and must only read.
std::vector<ColumnRun> SplitTraceIntoColumns(const double* x, const double* y, int begin, int end,
                                             const TraceWindow& window, const std::function<int(double)>& columnOf,
                                             int threads);

}  // namespace qv::viewer
