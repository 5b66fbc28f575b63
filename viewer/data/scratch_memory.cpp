/*
 * Keeps blocks of values in a map ordered by their store position, so that a position inside a
 * block is found from the nearest start before it. Descriptions of values lie in a second map and
 * are dropped together with the block they belong to. Memory of a freed block passes through one
 * spare buffer, from which the next reservation may be served.
 */
#include "viewer/data/scratch_memory.h"

#include <algorithm>
#include <unistd.h>

namespace qv::viewer {

double* ScratchMemory::Hold(std::int64_t position, std::size_t doubles) {
  if (doubles == 0) return nullptr;
  // Released before memory is taken, so that the old block at this position can serve as the spare
  // and is not counted twice.
  Release(position);
  Block block{Take(doubles * sizeof(double)), static_cast<std::int64_t>(doubles * sizeof(double))};
  if (block.memory.empty()) return nullptr;
  double* values = block.memory.doubles();
  // Counts the buffer's real size, which a reused spare can make larger than the reservation;
  // releasing subtracts the same figure.
  bytes_ += static_cast<std::int64_t>(block.memory.size());
  blocks_[position] = std::move(block);
  return values;
}

double* ScratchMemory::Find(std::int64_t position, std::size_t doubles) const {
  auto after = blocks_.upper_bound(position);
  if (after == blocks_.begin()) return nullptr;
  const auto& [start, block] = *std::prev(after);
  const std::int64_t offset = position - start;
  // For a block at 0 of 80 bytes, 5 doubles from 40 end at 80 and are found; 6 would end at 88 and
  // give null.
  if (offset + static_cast<std::int64_t>(doubles * sizeof(double)) > block.reserved) return nullptr;
  return block.memory.doubles() + offset / static_cast<std::int64_t>(sizeof(double));
}

void ScratchMemory::Describe(std::int64_t position, std::size_t doubles, const ValueSummary& summary) {
  if (doubles == 0 || !Find(position, doubles)) return;
  described_[position] = {doubles, summary};
}

const ValueSummary* ScratchMemory::Described(std::int64_t position, std::size_t doubles) const {
  auto at = described_.find(position);
  return at != described_.end() && at->second.doubles == doubles ? &at->second.summary : nullptr;
}

void ScratchMemory::Forget(std::int64_t position, std::int64_t bytes) {
  if (described_.empty()) return;
  // A description that begins before position may still reach into it.
  auto from = described_.upper_bound(position);
  if (from != described_.begin()) {
    auto before = std::prev(from);
    const std::int64_t end = before->first + static_cast<std::int64_t>(before->second.doubles * sizeof(double));
    if (end > position) from = before;
  }
  // With descriptions at 0 (10 doubles, ending at 80) and at 96, forgetting 8 bytes at 40 drops
  // the first and leaves the second.
  auto to = described_.lower_bound(position + bytes);
  described_.erase(from, to);
}

void ScratchMemory::Release(std::int64_t position) {
  auto at = blocks_.find(position);
  if (at == blocks_.end()) return;
  // Described looks only at its own map, so a description left here would outlast its values.
  Forget(at->first, at->second.reserved);
  bytes_ -= static_cast<std::int64_t>(at->second.memory.size());
  Keep(std::move(at->second.memory));
  blocks_.erase(at);
}

void ScratchMemory::KeepOnly(std::vector<std::int64_t> positions) {
  std::sort(positions.begin(), positions.end());
  for (auto at = blocks_.begin(); at != blocks_.end();) {
    const std::int64_t end = at->first + at->second.reserved;
    auto first = std::lower_bound(positions.begin(), positions.end(), at->first);
    // A block over [80, 160) stays for positions 40 and 120, since 120 is the first one not below
    // 80; for 40 and 160 it is freed.
    if (first != positions.end() && *first < end) {
      ++at;
      continue;
    }
    bytes_ -= static_cast<std::int64_t>(at->second.memory.size());
    Forget(at->first, at->second.reserved);
    Keep(std::move(at->second.memory));
    at = blocks_.erase(at);
  }
}

void ScratchMemory::Clear() {
  for (auto& [position, block] : blocks_) Keep(std::move(block.memory));
  blocks_.clear();
  described_.clear();
  bytes_ = 0;
}

void ScratchMemory::Keep(LargeBuffer memory) {
  if (memory.size() > spare_.size()) spare_ = std::move(memory);
}

LargeBuffer ScratchMemory::Take(std::size_t bytes) {
  // A spare of 100 bytes serves requests of 50 to 100; for 40 it would waste 60, so fresh memory
  // is taken. The first test also keeps the unsigned subtraction from wrapping.
  if (spare_.size() >= bytes && spare_.size() - bytes <= bytes) return std::move(spare_);
  // A spare that does not fit is not kept beside fresh memory. Every value
  // of a reservation is written (its size comes from values read or from a
  // header the file's length agreed with), so its pages are had at once.
  spare_ = LargeBuffer();
  return LargeBuffer(bytes, LargeBuffer::Pages::kAtOnce);
}

std::int64_t ScratchMemoryBudget(int megabytes) {
  if (megabytes >= 0) return static_cast<std::int64_t>(megabytes) << 20;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot tell; the budget is then 256 MB.
  if (pages <= 0 || pageSize <= 0) return std::int64_t(256) << 20;
  return static_cast<std::int64_t>(pages) * pageSize / 4;
}

}  // namespace qv::viewer
