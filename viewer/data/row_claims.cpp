#include "viewer/data/row_claims.h"

#include <algorithm>

namespace qv::viewer {

namespace {

// Rows taken at once. A claim orders the memory of every processor, so one
// per row would cost a parse of short rows a good part of its time.
constexpr std::size_t kStretch = 4096;

}  // namespace

RowClaims::RowClaims(int parts, std::size_t rows)
    : parts_(parts),
      rows_(rows),
      first_(std::make_unique<std::atomic<std::size_t>[]>(static_cast<std::size_t>(parts))),
      end_(std::make_unique<std::atomic<std::size_t>[]>(static_cast<std::size_t>(parts))) {
  for (int p = 0; p < parts; ++p) {
    first_[p].store(kUnknown);
    end_[p].store(0);
  }
}

bool RowClaims::Claim(int part, std::size_t index, std::size_t* end) {
  std::size_t first = first_[part].load();
  if (first == kUnknown) {
    first = index;
    first_[part].store(first);
  }
  // The stretch ends where the next part that has rows begins; while a part
  // between has not found its first row yet, it is this one row.
  std::size_t cap = rows_;
  for (int next = part + 1; next < parts_; ++next) {
    const std::size_t f = first_[next].load();
    if (f == kNone) continue;
    cap = f == kUnknown ? index + 1 : f;
    break;
  }
  if (cap <= index) return false;
  const std::size_t want = std::min(cap, index + kStretch);
  // Made known before the others' claims are looked at, as each of them
  // does: of two parts that claim one row, the later one sees the earlier.
  end_[part].store(want);
  for (int other = 0; other < parts_; ++other) {
    if (other == part) continue;
    const std::size_t f = first_[other].load();
    if (f >= kNone) continue;
    if (f < want && first < end_[other].load()) return false;
  }
  *end = want;
  return true;
}

void RowClaims::NoRows(int part) {
  if (first_[part].load() == kUnknown) first_[part].store(kNone);
}

}  // namespace qv::viewer
