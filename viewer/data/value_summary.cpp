#include "viewer/data/value_summary.h"

#include <cmath>
#include <cstring>

namespace qv::viewer {

namespace {

template <bool kOrder>
void Take(ValueSummary* s, const double* values, std::size_t n) {
  double& lo = s->lo;
  double& hi = s->hi;
  bool& rises = s->rises;
  // Four pairs of lanes in vector registers, each with its own sum and
  // least step: the loop runs on values the reader has just written, while
  // they are still in the cache. A NaN or an infinity makes the sum of the
  // values no number (so may a sum past the largest double, and they are
  // then taken as not all numbers, which costs a scan only).
  using Lanes = double __attribute__((vector_size(16)));
  auto load = [](const double* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
  };
  if (!s->any) s->first = values[0];
  else if (kOrder && !(values[0] >= s->last)) rises = false;
  double total = values[0];
  if (values[0] < lo) lo = values[0];
  if (values[0] > hi) hi = values[0];
  constexpr int kPairs = 4;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  Lanes low[kPairs], high[kPairs], sum[kPairs], step[kPairs];
  for (int k = 0; k < kPairs; ++k) {
    low[k] = Lanes{lo, lo};
    high[k] = Lanes{hi, hi};
    sum[k] = Lanes{0, 0};
    step[k] = Lanes{kInf, kInf};
  }
  std::size_t i = 1;
  for (; i + 2 * kPairs <= n; i += 2 * kPairs) {
    for (int k = 0; k < kPairs; ++k) {
      const Lanes v = load(values + i + 2 * k);
      sum[k] += v;
      low[k] = low[k] < v ? low[k] : v;
      high[k] = high[k] > v ? high[k] : v;
      if constexpr (kOrder) {
        const Lanes d = v - load(values + i + 2 * k - 1);
        step[k] = step[k] < d ? step[k] : d;
      }
    }
  }
  for (int k = 0; k < kPairs; ++k) {
    for (int j = 0; j < 2; ++j) {
      total += sum[k][j];
      if (low[k][j] < lo) lo = low[k][j];
      if (high[k][j] > hi) hi = high[k][j];
      if (step[k][j] < 0) rises = false;
    }
  }
  for (; i < n; ++i) {
    const double v = values[i];
    total += v;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
    if (kOrder && !(v >= values[i - 1])) rises = false;
  }
  if (!std::isfinite(total)) s->numbers = false;
  if (!kOrder) rises = false;
  s->any = true;
  s->last = values[n - 1];
}

}  // namespace

void ValueSummary::Add(const double* values, std::size_t n, bool order) {
  if (n == 0) return;
  if (order) Take<true>(this, values, n);
  else Take<false>(this, values, n);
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
}

}  // namespace qv::viewer
