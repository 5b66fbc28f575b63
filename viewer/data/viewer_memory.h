// The viewer's allocation entry points. Each reports exhaustion in an error
// box (fatal when a fatal code is given) and returns null; the caller goes on.
#pragma once

#include <cstddef>

namespace qv::viewer {

// On failure "Cannot allocate memory.\n\nAvailable %lu KB".
void* MemAlloc(std::size_t size, int fatalCode);
// On failure the short text "Cannot allocate memory".
void* MemAllocPlain(std::size_t size, int fatalCode);
// On failure the old block stays allocated and null is returned.
void* MemRealloc(void* block, std::size_t size, int fatalCode);
double* MemAllocDoubles(std::size_t n);
// A null block is ignored.
void MemFree(void* block);
void ReportOutOfMemory(int fatalCode);

}  // namespace qv::viewer
