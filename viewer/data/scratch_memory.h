// The part of a data class's scratch store kept in memory.
//
// Each reservation of the store lies whole either here or in the class's
// scratch file, at the same position: vectors keep one position whatever
// holds their values. Reservations are held in memory while the store's
// budget allows; the ones after that go to the file.
//
// The memory of the largest reservation freed is kept as a spare for the
// next one of about its size: new results of a circuit are mostly as long as
// the ones they replace, and fresh memory costs a fault and the system's
// clearing of every page, more than the load's own writes on some machines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "common/large_buffer.h"
#include "viewer/data/value_summary.h"

namespace qv::viewer {

class ScratchMemory {
 public:
  // Memory for the reservation of `doubles` values at position; null when
  // the memory cannot be had (the values then go to the file). Its values
  // are not cleared (a spare holds the last reservation's): the caller
  // writes every value before any is read.
  double* Hold(std::int64_t position, std::size_t doubles);
  // The memory of `doubles` values from position when one reservation held
  // here takes them all; null when they are in the file.
  double* Find(std::int64_t position, std::size_t doubles) const;
  // Keeps what the writer of the `doubles` values at position learnt of
  // them, while one reservation held here takes them all. It stays while
  // they do and until they are written again (Forget).
  void Describe(std::int64_t position, std::size_t doubles, const ValueSummary& summary);
  // What was kept of exactly those values; null when nothing was.
  const ValueSummary* Described(std::int64_t position, std::size_t doubles) const;
  // Drops what was kept of values that [position, position + bytes) holds.
  void Forget(std::int64_t position, std::int64_t bytes);
  // Frees the reservation at position when it is held here.
  void Release(std::int64_t position);
  // Frees every reservation that none of the positions falls into.
  void KeepOnly(std::vector<std::int64_t> positions);
  void Clear();
  // Bytes of memory held (the spare is not counted: it holds no values).
  std::int64_t bytes() const { return bytes_; }
  // Bytes of the spare memory kept for the next reservation.
  std::size_t spareBytes() const { return spare_.size(); }

 private:
  struct Block {
    LargeBuffer memory;
    std::int64_t reserved = 0;  // bytes of the reservation (the memory may be more)
  };
  struct Description {
    std::size_t doubles = 0;
    ValueSummary summary;
  };
  // Keeps memory as the spare when it is larger than the spare.
  void Keep(LargeBuffer memory);
  // The spare when it takes bytes without wasting more than as much again;
  // else fresh memory (empty when there is none), the spare given back.
  LargeBuffer Take(std::size_t bytes);

  std::map<std::int64_t, Block> blocks_;  // by position
  std::map<std::int64_t, Description> described_;  // by the values' position
  std::int64_t bytes_ = 0;
  LargeBuffer spare_;
};

// What the scratch stores of all classes may hold in memory together, in
// bytes: megabytes (negative: a quarter of the physical memory).
std::int64_t ScratchMemoryBudget(int megabytes);

}  // namespace qv::viewer
