#include "common/large_buffer.h"

#include <algorithm>
#include <chrono>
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

// Faults in the huge pages of the first huge bytes at p, one after the
// other, while they come cheaply. A page the system held free is zeroed in
// well under a millisecond. On a virtual machine whose host takes back the
// memory of blocks left free for a second or two (free page reporting), a
// block it took costs a host fault for each 4 KB as it is zeroed: several
// milliseconds for 2 MB (320 MB took 0.8 to 1.2 s), where small pages cost
// 0.15 s for the same 320 MB, since the system hands them out from the
// fragments it keeps, which the host leaves alone. So from the first page
// that came dear on, the rest is left to small pages, faulted in by the
// caller's writes.
void TakeCheapHugePages(char* p, std::size_t huge) {
  // About what 512 small pages cost: past that the huge pages lose.
  constexpr auto kCheapFault = std::chrono::microseconds(1000);
  for (std::size_t at = 0; at < huge; at += kHugePage) {
    const auto start = std::chrono::steady_clock::now();
    *static_cast<volatile char*>(p + at) = 0;
    if (std::chrono::steady_clock::now() - start >= kCheapFault) {
      const std::size_t rest = at + kHugePage;
      if (rest < huge) ::madvise(p + rest, huge - rest, MADV_NOHUGEPAGE);
      return;
    }
  }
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
  if (huge > 0) {
    ::madvise(p, huge, MADV_HUGEPAGE);
    TakeCheapHugePages(static_cast<char*>(p), huge);
  }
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
