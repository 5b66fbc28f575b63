// What a reader learns of a vector's values while it writes them: their
// least and greatest, whether every one is a number and whether they never
// fall. A plot's range over millions of points is then known without
// passing over them again, which on a long file costs about as much as
// drawing them, and a trace over a rising X can be drawn without reading
// every X.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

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
  // Known to be each at least the one before (meaningful while numbers
  // holds): watched for where asked only, it costs as much as the rest.
  bool rises = true;
  bool any = false;  // values were taken in
  double first = 0;
  double last = 0;
  // The least and greatest of each run of kBlock values from the first
  // (the last run may be shorter), in turn, where the reader kept them:
  // a trace thinned over millions of points then need not read its Y
  // again. Meaningful while numbers holds.
  static constexpr std::size_t kBlock = 256;
  std::shared_ptr<const std::vector<double>> blocks;

  // Takes values[0, n) in, after the ones taken in before; order: watches
  // whether they rise (the X of traces), else rises turns false. blocks,
  // when given, takes the extents of each run of kBlock values of them
  // (values[0] begins one), two doubles a run.
  void Add(const double* values, std::size_t n, bool order = false, double* blocks = nullptr);
  // Takes in what another summary learnt of the values after these (their
  // runs' extents are not joined).
  void Merge(const ValueSummary& other);
};

}  // namespace qv::viewer
