/*
 * Wraps the C heap calls with two shared counters that make chosen allocations fail; both
 * allocating functions check them before touching the heap.
 */
#include "common/memory.h"

#include <cstdlib>
#include <sys/sysinfo.h>

namespace qv {
namespace {
int gFailCount = 0;
int gSucceedFirst = 0;

bool ShouldFail() {
  // After FailAllocationsAfter(2, 1) two calls succeed, the third fails and later ones succeed
  // again.
  if (gFailCount > 0 && gSucceedFirst > 0) {
    --gSucceedFirst;
    return false;
  }
  if (gFailCount > 0) {
    --gFailCount;
    return true;
  }
  return false;
}
}  // namespace

unsigned long AvailableMemoryKb() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  unsigned long long bytes = static_cast<unsigned long long>(info.freeram + info.freeswap + info.bufferram) *
                             info.mem_unit;
  return static_cast<unsigned long>(bytes >> 10);
}

void FailNextAllocations(int count) {
  gFailCount = count;
  gSucceedFirst = 0;
}

void FailAllocationsAfter(int successes, int count) {
  gFailCount = count;
  gSucceedFirst = successes;
}

void* AllocateBlock(std::size_t size) {
  if (ShouldFail()) return nullptr;
  // malloc(0) may return null, so asking for one byte keeps null meaning failure.
  return std::malloc(size ? size : 1);
}

void* ReallocateBlock(void* block, std::size_t size) {
  // On null the old block is still valid and still the caller's to free.
  if (ShouldFail()) return nullptr;
  return std::realloc(block, size ? size : 1);
}

void FreeBlock(void* block) { std::free(block); }

}  // namespace qv
