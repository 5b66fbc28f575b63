// The extents of a block of points, two values at a time in one register
// (as every x86-64 processor has them), for the scans that pass over long
// traces: what they learn from a block's least and greatest X and Y decides
// for every point of it at once.
#pragma once

#include <cstddef>
#include <cstring>

namespace qv::viewer {

// The least and greatest of xs[0, n) and of ys[0, n) (n even, at least 2)
// in lo[0], hi[0] and lo[1], hi[1]; false when a value is a NaN or an
// infinity (which shows as a NaN in the sum of every value less itself,
// zero else), and the extents are then not to be used.
inline bool FiniteBlockExtents(const double* xs, const double* ys, std::size_t n, double lo[2], double hi[2]) {
  using Lanes = double __attribute__((vector_size(16)));
  auto load = [](const double* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
  };
  Lanes xLo = load(xs), xHi = xLo, yLo = load(ys), yHi = yLo;
  Lanes numbers = (xLo - xLo) + (yLo - yLo);
  for (std::size_t k = 2; k < n; k += 2) {
    const Lanes x = load(xs + k);
    const Lanes y = load(ys + k);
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
  using Lanes = double __attribute__((vector_size(16)));
  auto load = [](const double* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
  };
  Lanes low[2] = {load(values), load(values)};
  Lanes high[2] = {low[0], low[0]};
  // Two pairs of lanes, so that neighbouring pairs do not wait for each
  // other.
  std::size_t k = 2;
  for (; k + 4 <= n; k += 4) {
    for (int j = 0; j < 2; ++j) {
      const Lanes v = load(values + k + 2 * j);
      low[j] = v < low[j] ? v : low[j];
      high[j] = v > high[j] ? v : high[j];
    }
  }
  if (k + 2 <= n) {
    const Lanes v = load(values + k);
    low[0] = v < low[0] ? v : low[0];
    high[0] = v > high[0] ? v : high[0];
  }
  const Lanes l = low[0] < low[1] ? low[0] : low[1];
  const Lanes h = high[0] > high[1] ? high[0] : high[1];
  *lo = l[0] < l[1] ? l[0] : l[1];
  *hi = h[0] > h[1] ? h[0] : h[1];
}

}  // namespace qv::viewer
