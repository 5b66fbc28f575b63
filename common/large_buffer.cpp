#include "common/large_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace qv {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The bytes of free blocks of 2 MB or more the system holds now
// (/proc/buddyinfo: per zone, the count of free blocks of 2^k small pages);
// 0 when it does not say.
std::size_t FreeHugeBytes() {
  std::FILE* f = std::fopen("/proc/buddyinfo", "r");
  if (!f) return 0;
  std::size_t bytes = 0;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    // "Node 0, zone   Normal  c0 c1 ... c10": the counts follow the zone's name.
    char* p = std::strstr(line, "zone");
    if (!p) continue;
    p += 4;
    while (*p == ' ') ++p;
    while (*p && *p != ' ') ++p;
    for (int order = 0; *p; ++order) {
      char* end = nullptr;
      const unsigned long long count = std::strtoull(p, &end, 10);
      if (end == p) break;
      p = end;
      if (order >= 9) bytes += static_cast<std::size_t>(count) * (std::size_t(4096) << order);
    }
  }
  std::fclose(f);
  return bytes;
}

// A mapping of bytes whose start lies on a huge page boundary, so that the
// system can back every whole 2 MB of it with one page; null on failure.
void* MapAligned(std::size_t bytes) {
  const std::size_t length = bytes + kHugePage;
  void* raw = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + bytes;
  const std::uintptr_t mappedEnd = start + length;
  const std::uintptr_t pageEnd = (end + 4095) & ~std::uintptr_t(4095);
  if (mappedEnd > pageEnd) ::munmap(reinterpret_cast<void*>(pageEnd), mappedEnd - pageEnd);
  void* p = reinterpret_cast<void*>(aligned);
  // Huge pages only for as much as the system has free in whole 2 MB
  // blocks (half of it, the rest left to others): past that, each huge page
  // waits for the system to compact its memory or drop cached files, which
  // on a busy machine costs far more than the small pages' faults it saves
  // (a 320 MB load swung between 0.1 and 1.2 s). Only a request: without
  // huge pages the memory still works in small ones.
  const std::size_t huge = std::min(bytes, FreeHugeBytes() / 2 / kHugePage * kHugePage);
  if (huge > 0) ::madvise(p, huge, MADV_HUGEPAGE);
  return p;
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) {
  if (bytes == 0) return;
  // Small blocks come from the heap. The rest are mapped in whole huge
  // pages: a block of 1 to 2 MB takes one page, not up to 512.
  if (bytes >= kHugePage / 2) {
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    data_ = MapAligned(length);
    mapped_ = data_ != nullptr;
    if (mapped_) size_ = length;
  }
  if (!data_) {
    data_ = std::malloc(bytes);
    if (data_) size_ = bytes;
  }
}

LargeBuffer::~LargeBuffer() { Release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void LargeBuffer::Release() {
  if (mapped_) ::munmap(data_, size_);
  else std::free(data_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

}  // namespace qv
