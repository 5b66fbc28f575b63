// Which rows of a plot each thread of a parallel text parse may write.
//
// The parse splits the plot's text into parts, one per thread. Parts in step
// hold the rows in the order of the text, each part's rows ending where the
// next part's begin. Parts not in step may meet rows of the same indices (a
// part begun in the next plot's rows, a row out of step): that parse is
// thrown away and the text read again row by row, but two threads must not
// write one row's places meanwhile. So a part takes its rows a stretch at a
// time before it writes them, never past the first row of the next part that
// has one, and a part whose stretch would meet another part's stops.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace qv::viewer {

class RowClaims {
 public:
  // parts: the parse's parts; rows: the plot's rows.
  RowClaims(int parts, std::size_t rows);

  // Before part writes row index (the part's rows come one after the other,
  // its first claim naming its first row): makes rows [index, *end) the
  // part's, index < *end. False when the stretch meets or may meet rows of
  // another part: the parts are not in step, and this one stops.
  bool Claim(int part, std::size_t index, std::size_t* end);
  // The part ends with no row claimed (a row longer than its text, or no row
  // in it): the parts before it may go on to the next part's rows.
  void NoRows(int part);

 private:
  static constexpr std::size_t kUnknown = ~std::size_t{0};
  static constexpr std::size_t kNone = kUnknown - 1;

  int parts_;
  std::size_t rows_;
  // Per part: the index of its first row (kUnknown before its first claim,
  // kNone without rows) and the end of its rows claimed.
  std::unique_ptr<std::atomic<std::size_t>[]> first_;
  std::unique_ptr<std::atomic<std::size_t>[]> end_;
};

}  // namespace qv::viewer
