#include "viewer/data/value_summary.h"

#include <algorithm>
#include <cmath>

#include "viewer/data/double_pair.h"

namespace qv::viewer {

namespace {

template <bool kOrder>
void Take(ValueSummary* s, const double* values, std::size_t n, double* blocks) {
  double& lo = s->lo;
  double& hi = s->hi;
  bool& rises = s->rises;
  // Four pairs of lanes in vector registers, each with its own sum and
  // least step: the loop runs on values the reader has just written, while
  // they are still in the cache. A NaN or an infinity makes the sum of the
  // values no number (so may a sum past the largest double, and they are
  // then taken as not all numbers, which costs a scan only). The extents
  // are taken run by run where the runs' are asked for, else at once.
  if (!s->any) s->first = values[0];
  else if (kOrder && !(values[0] >= s->last)) rises = false;
  double total = values[0];
  constexpr int kPairs = 4;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  DoublePair sum[kPairs], step[kPairs];
  for (int k = 0; k < kPairs; ++k) {
    sum[k] = DoublePair{0, 0};
    step[k] = DoublePair{kInf, kInf};
  }
  const std::size_t span = blocks ? ValueSummary::kBlock : n;
  for (std::size_t begin = 0; begin < n; begin += span) {
    const std::size_t end = std::min(n, begin + span);
    double runLo = values[begin];
    double runHi = runLo;
    DoublePair low[kPairs], high[kPairs];
    for (int k = 0; k < kPairs; ++k) {
      low[k] = DoublePair{runLo, runLo};
      high[k] = low[k];
    }
    // The first value is in the total already; a later run's first is
    // taken in by the lanes, with its step from the value before it.
    std::size_t i = begin == 0 ? 1 : begin;
    for (; i + 2 * kPairs <= end; i += 2 * kPairs) {
      for (int k = 0; k < kPairs; ++k) {
        const DoublePair v = LoadPair(values + i + 2 * k);
        sum[k] += v;
        low[k] = low[k] < v ? low[k] : v;
        high[k] = high[k] > v ? high[k] : v;
        if constexpr (kOrder) {
          const DoublePair d = v - LoadPair(values + i + 2 * k - 1);
          step[k] = step[k] < d ? step[k] : d;
        }
      }
    }
    for (int k = 0; k < kPairs; ++k) {
      for (int j = 0; j < 2; ++j) {
        if (low[k][j] < runLo) runLo = low[k][j];
        if (high[k][j] > runHi) runHi = high[k][j];
      }
    }
    for (; i < end; ++i) {
      const double v = values[i];
      total += v;
      if (v < runLo) runLo = v;
      if (v > runHi) runHi = v;
      if (kOrder && !(v >= values[i - 1])) rises = false;
    }
    if (blocks) {
      *blocks++ = runLo;
      *blocks++ = runHi;
    }
    if (runLo < lo) lo = runLo;
    if (runHi > hi) hi = runHi;
  }
  for (int k = 0; k < kPairs; ++k) {
    for (int j = 0; j < 2; ++j) {
      total += sum[k][j];
      if (step[k][j] < 0) rises = false;
    }
  }
  if (!std::isfinite(total)) s->numbers = false;
  if (!kOrder) rises = false;
  s->any = true;
  s->last = values[n - 1];
}

}  // namespace

void ValueSummary::Add(const double* values, std::size_t n, bool order, double* runs) {
  if (n == 0) return;
  if (order) Take<true>(this, values, n, runs);
  else Take<false>(this, values, n, runs);
}

void ValueSummary::Merge(const ValueSummary& other) {
  if (!other.any) return;
  if (!any) {
    *this = other;
    return;
  }
  if (other.lo < lo) lo = other.lo;
  if (other.hi > hi) hi = other.hi;
  numbers = numbers && other.numbers;
  rises = rises && other.rises && other.first >= last;
  last = other.last;
  blocks.reset();
}

}  // namespace qv::viewer
