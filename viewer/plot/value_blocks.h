// The extents of a block of points, two values at a time in one register
// (as every x86-64 processor has them), for the scans that pass over long
// traces: what they learn from a block's least and greatest X and Y decides
// for every point of it at once.
#pragma once

#include <cstddef>

#include "viewer/data/double_pair.h"

namespace qv::viewer {

// The least and greatest of xs[0, n) and of ys[0, n) (n even, at least 2)
// in lo[0], hi[0] and lo[1], hi[1]; false when a value is a NaN or an
// infinity (which shows as a NaN in the sum of every value less itself,
// zero else), and the extents are then not to be used.
inline bool FiniteBlockExtents(const double* xs, const double* ys, std::size_t n, double lo[2], double hi[2]) {
  DoublePair xLo = LoadPair(xs), xHi = xLo, yLo = LoadPair(ys), yHi = yLo;
  DoublePair numbers = (xLo - xLo) + (yLo - yLo);
  for (std::size_t k = 2; k < n; k += 2) {
    const DoublePair x = LoadPair(xs + k);
    const DoublePair y = LoadPair(ys + k);
    numbers += (x - x) + (y - y);
    xLo = x < xLo ? x : xLo;
    xHi = x > xHi ? x : xHi;
    yLo = y < yLo ? y : yLo;
    yHi = y > yHi ? y : yHi;
  }
  lo[0] = xLo[0] < xLo[1] ? xLo[0] : xLo[1];
  hi[0] = xHi[0] > xHi[1] ? xHi[0] : xHi[1];
  lo[1] = yLo[0] < yLo[1] ? yLo[0] : yLo[1];
  hi[1] = yHi[0] > yHi[1] ? yHi[0] : yHi[1];
  return numbers[0] + numbers[1] == 0;
}

// The least and greatest of values[0, n) (n even, at least 2), every one
// of them known to be a number.
inline void NumberBlockExtents(const double* values, std::size_t n, double* lo, double* hi) {
  DoublePair low[2] = {LoadPair(values), LoadPair(values)};
  DoublePair high[2] = {low[0], low[0]};
  // Two pairs of lanes, so that neighbouring pairs do not wait for each
  // other.
  std::size_t k = 2;
  for (; k + 4 <= n; k += 4) {
    for (int j = 0; j < 2; ++j) {
      const DoublePair v = LoadPair(values + k + 2 * j);
      low[j] = v < low[j] ? v : low[j];
      high[j] = v > high[j] ? v : high[j];
    }
  }
  if (k + 2 <= n) {
    const DoublePair v = LoadPair(values + k);
    low[0] = v < low[0] ? v : low[0];
    high[0] = v > high[0] ? v : high[0];
  }
  const DoublePair l = low[0] < low[1] ? low[0] : low[1];
  const DoublePair h = high[0] > high[1] ? high[0] : high[1];
  *lo = l[0] < l[1] ? l[0] : l[1];
  *hi = h[0] > h[1] ? h[0] : h[1];
}

}  // namespace qv::viewer
