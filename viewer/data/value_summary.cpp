#include "viewer/data/value_summary.h"

#include <cmath>
#include <cstring>

namespace qv::viewer {

void ValueSummary::Add(const double* values, std::size_t n) {
  // Four pairs of lanes in vector registers, each with its own sum: the
  // loop runs on values the reader has just written, while they are still
  // in the cache, at two instructions a value. A NaN or an infinity makes
  // the sum of the values no number (so may a sum past the largest double,
  // and they are then taken as not all numbers, which costs a scan only).
  using Lanes = double __attribute__((vector_size(16)));
  auto load = [](const double* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
  };
  constexpr int kPairs = 4;
  Lanes low[kPairs], high[kPairs], sum[kPairs];
  for (int k = 0; k < kPairs; ++k) {
    low[k] = Lanes{lo, lo};
    high[k] = Lanes{hi, hi};
    sum[k] = Lanes{0, 0};
  }
  std::size_t i = 0;
  for (; i + 2 * kPairs <= n; i += 2 * kPairs) {
    for (int k = 0; k < kPairs; ++k) {
      const Lanes v = load(values + i + 2 * k);
      sum[k] += v;
      low[k] = low[k] < v ? low[k] : v;
      high[k] = high[k] > v ? high[k] : v;
    }
  }
  double total = 0;
  for (int k = 0; k < kPairs; ++k) {
    for (int j = 0; j < 2; ++j) {
      total += sum[k][j];
      if (low[k][j] < lo) lo = low[k][j];
      if (high[k][j] > hi) hi = high[k][j];
    }
  }
  for (; i < n; ++i) {
    const double v = values[i];
    total += v;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  if (!std::isfinite(total)) numbers = false;
}

void ValueSummary::Merge(const ValueSummary& other) {
  if (other.lo < lo) lo = other.lo;
  if (other.hi > hi) hi = other.hi;
  numbers = numbers && other.numbers;
}

}  // namespace qv::viewer
