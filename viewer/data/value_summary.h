// What a reader learns of a vector's values while it writes them: their
// least and greatest, and whether every one is a number. A plot's range
// over millions of points is then known without passing over them again,
// which on a long file costs about as much as drawing them.
#pragma once

#include <cstddef>
#include <limits>

namespace qv::viewer {

struct ValueSummary {
  // The extents, which mean something only while every value is a number
  // (and none when there are no values: lo > hi). A zero extreme does not
  // tell its sign: the values do.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  // No NaN and no infinity among them. False also for values whose sum
  // passes the largest double: a plot then scans them.
  bool numbers = true;

  // Takes values[0, n) in.
  void Add(const double* values, std::size_t n);
  // Takes in what another summary learnt of other values.
  void Merge(const ValueSummary& other);
};

}  // namespace qv::viewer
