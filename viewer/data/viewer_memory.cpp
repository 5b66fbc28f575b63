/*
 * Passes requests to the common block allocator and raises an error box when one fails, before
 * null goes back to the caller.
 */
#include "viewer/data/viewer_memory.h"

#include <limits>

#include "common/memory.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

void ReportOutOfMemory(int fatalCode) {
  ErrorBox(fatalCode, "Cannot allocate memory.\n\nAvailable %lu KB", AvailableMemoryKb());
}

// Null comes back even with a fatal code, because the quit waits for the event loop; callers must
// still test the result.
void* MemAlloc(std::size_t size, int fatalCode) {
  void* p = AllocateBlock(size);
  if (!p) ReportOutOfMemory(fatalCode);
  return p;
}

void* MemAllocPlain(std::size_t size, int fatalCode) {
  void* p = AllocateBlock(size);
  if (!p) ErrorBox(fatalCode, "Cannot allocate memory");
  return p;
}

void* MemRealloc(void* block, std::size_t size, int fatalCode) {
  void* p = ReallocateBlock(block, size);
  if (!p) ReportOutOfMemory(fatalCode);
  return p;
}

// With 8-byte doubles and a 64-bit size, n = 2^61 would wrap to 0 bytes without the check.
double* MemAllocDoubles(std::size_t n) {
  // A count whose byte size overflows is as impossible as an exhausted heap.
  if (n > std::numeric_limits<std::size_t>::max() / sizeof(double)) {
    ReportOutOfMemory(0);
    return nullptr;
  }
  return static_cast<double*>(MemAlloc(n * sizeof(double), 0));
}

void MemFree(void* block) { FreeBlock(block); }

}  // namespace qv::viewer
