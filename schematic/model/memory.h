// The schematic editor's allocation wrappers.
//
// Every record of the editor is allocated through these so that an exhausted
// heap is reported the same way everywhere ("Cannot allocate memory." with the
// available kilobytes) and the caller only has to test for null. New blocks are
// not cleared: each record kind has its own init function.
#pragma once

#include <cstddef>

// Allocates size bytes; on failure shows the out-of-memory box with the fatal
// code (0: the program carries on) and returns null.
void* MemAlloc(std::size_t size, int fatalCode = 0);
// As MemAlloc, with the "Cannot allocate local memory" text on failure.
void* MemAllocLocal(std::size_t size, int fatalCode = 0);
// realloc semantics: on failure the old block stays valid and null is returned.
void* MemRealloc(void* block, std::size_t newSize);
// A new block of size bytes holding the first count bytes of source (never more
// than size bytes are copied).
void* MemDuplicate(const void* source, std::size_t count, std::size_t size);
// n 4-byte integers / n doubles; null (after the box) on failure.
int* MemAllocInts(std::size_t n);
double* MemAllocDoubles(std::size_t n);
// Both ignore a null block.
void MemFree(void* block);
void MemFreeDoubles(double* block);

// Shows "Cannot allocate memory.\n\nAvailable %lu KB" through ErrorBox.
void ReportOutOfMemory(int fatalCode);
