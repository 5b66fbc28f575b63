/*
 * Wraps the shared heap functions so that a failed allocation shows a message before null reaches
 * the caller. The typed array helpers check the byte count first and then go through MemAlloc.
 * Blocks come back uncleared, and both free functions hand them to the same release call.
 */
#include "schematic/model/memory.h"

#include <cstring>

#include "common/memory.h"
#include "schematic/model/message_boxes.h"

void ReportOutOfMemory(int fatalCode) {
  ErrorBox(fatalCode, "Cannot allocate memory.\n\nAvailable %lu KB", qv::AvailableMemoryKb());
}

void* MemAlloc(std::size_t size, int fatalCode) {
  void* block = qv::AllocateBlock(size);
  if (!block) ReportOutOfMemory(fatalCode);
  return block;
}

void* MemAllocLocal(std::size_t size, int fatalCode) {
  void* block = qv::AllocateBlock(size);
  if (!block) ErrorBox(fatalCode, "Cannot allocate local memory");
  return block;
}

void* MemRealloc(void* block, std::size_t newSize) {
  void* grown = qv::ReallocateBlock(block, newSize);
  if (!grown) ReportOutOfMemory(0);
  return grown;
}

void* MemDuplicate(const void* source, std::size_t count, std::size_t size) {
  void* block = qv::AllocateBlock(size);
  if (!block) {
    ReportOutOfMemory(0);
    return nullptr;
  }
  // A count above the block size would write past it: copy what fits.
  std::size_t n = count < size ? count : size;
  // With a null source the block is still returned, its contents unset; the same holds for the
  // bytes past n.
  if (source && n) std::memcpy(block, source, n);
  return block;
}

int* MemAllocInts(std::size_t n) {
  // Without this test the product could wrap: with a 32-bit size_t, 0x40000001 integers would ask
  // for only 4 bytes.
  if (n > static_cast<std::size_t>(-1) / sizeof(int)) {
    ReportOutOfMemory(0);
    return nullptr;
  }
  return static_cast<int*>(MemAlloc(n * sizeof(int), 0));
}

double* MemAllocDoubles(std::size_t n) {
  if (n > static_cast<std::size_t>(-1) / sizeof(double)) {
    ReportOutOfMemory(0);
    return nullptr;
  }
  return static_cast<double*>(MemAlloc(n * sizeof(double), 0));
}

void MemFree(void* block) { qv::FreeBlock(block); }

void MemFreeDoubles(double* block) { qv::FreeBlock(block); }
