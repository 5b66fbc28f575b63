// The part of a data class's scratch store kept in memory.
//
// Each reservation of the store lies whole either here or in the class's
// scratch file, at the same position: vectors keep one position whatever
// holds their values. Reservations are held in memory while the store's
// budget allows; the ones after that go to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "common/large_buffer.h"

namespace qv::viewer {

class ScratchMemory {
 public:
  // Memory for the reservation of `doubles` values at position; null when
  // the memory cannot be had (the values then go to the file).
  double* Hold(std::int64_t position, std::size_t doubles);
  // The memory of `doubles` values from position when one reservation held
  // here takes them all; null when they are in the file.
  double* Find(std::int64_t position, std::size_t doubles) const;
  // Frees the reservation at position when it is held here.
  void Release(std::int64_t position);
  // Frees every reservation that none of the positions falls into.
  void KeepOnly(std::vector<std::int64_t> positions);
  void Clear() {
    blocks_.clear();
    bytes_ = 0;
  }
  // Bytes of memory held.
  std::int64_t bytes() const { return bytes_; }

 private:
  struct Block {
    LargeBuffer memory;
    std::int64_t reserved = 0;  // bytes of the reservation (the memory may be more)
  };
  std::map<std::int64_t, Block> blocks_;  // by position
  std::int64_t bytes_ = 0;
};

// What the scratch stores of all classes may hold in memory together, in
// bytes: megabytes (negative: a quarter of the physical memory).
std::int64_t ScratchMemoryBudget(int megabytes);

}  // namespace qv::viewer
