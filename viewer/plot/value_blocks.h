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

}  // namespace qv::viewer
