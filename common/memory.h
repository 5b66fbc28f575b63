// Allocation that reports exhaustion through a program's own message text.
//
// Each program keeps its own MemAlloc/MemFree entry points (their texts and
// fatal codes differ); they all come down to these.
#pragma once

#include <cstddef>

namespace qv {

// Available virtual memory in kilobytes (bytes >> 10, fractions dropped), as
// the out-of-memory texts print it.
unsigned long AvailableMemoryKb();

// Test hook: the next `count` allocations through AllocateBlock fail.
void FailNextAllocations(int count);
// Test hook: the next `successes` allocations succeed, then `count` fail
// (reaches a failure in the middle of a longer piece of work).
void FailAllocationsAfter(int successes, int count);

// malloc/realloc that honour the test hook; null on failure, nothing shown.
void* AllocateBlock(std::size_t size);
void* ReallocateBlock(void* block, std::size_t size);
// free that ignores null.
void FreeBlock(void* block);

}  // namespace qv
