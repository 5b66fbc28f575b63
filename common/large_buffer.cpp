#include "common/large_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/mman.h>
#include <utility>

#include "common/parallel_parts.h"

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

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// The memory is had one huge page at a time, each timed: a page that comes
// cold costs a few milliseconds before it is known to be one.
constexpr std::size_t kPopulateStep = kHugePage;
// A step of huge pages that takes longer than clearing its memory at 4 GB/s
// (a quarter of a millisecond per megabyte) did not find them ready: the
// system compacted its memory or dropped cached files for them, or, on a
// virtual machine, the host had taken the free blocks back and faults each
// 4 KB of them in again (3 ms per megabyte, where small pages from the
// system's broken-up free memory cost 0.5 ms and ready huge pages 0.05 ms).
constexpr double kSlowestHugeSecondsPerByte = 0.25e-3 / double(1 << 20);
// Small pages are had on several threads at once past this size.
constexpr std::size_t kBytesPerPopulateThread = std::size_t(32) << 20;

double Seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Has the pages of [p, p + bytes) from the system in small pages, on as
// many threads as its size is worth.
void PopulateSmall(char* p, std::size_t bytes) {
  ::madvise(p, bytes, MADV_NOHUGEPAGE);
  const int parts = static_cast<int>(
      std::clamp<std::size_t>(bytes / kBytesPerPopulateThread, 1, static_cast<std::size_t>(MaxParallelParts())));
  const std::size_t share = (bytes / static_cast<std::size_t>(parts) + 4095) & ~std::size_t(4095);
  RunInParallel(parts, [&](int k) {
    const std::size_t from = std::min(bytes, share * static_cast<std::size_t>(k));
    const std::size_t to = k + 1 == parts ? bytes : std::min(bytes, from + share);
    if (to > from) ::madvise(p + from, to - from, MADV_POPULATE_WRITE);
  });
}

// Has every page of [p, p + bytes) (bytes a multiple of the huge page) from
// the system before the caller writes it: in huge pages while they come
// quickly, the rest in small pages. A fault for each page as it is first
// written costs more than one call for them all, and a huge page costs the
// clearing of its memory only while the system holds it ready (a tenth of
// what small pages cost, and their release a tenth too). Only half of
// what the system has free in whole 2 MB blocks is asked for in huge pages
// (/proc/buddyinfo), the rest left to others. Where the system cannot be
// asked to fill a range, the pages come with their first writes, huge ones
// as far as the free blocks allow.
//
// The system hands out its ready blocks first (those freed last, as a
// program that just ended left them) and those it gave back to the host
// after them, so the huge pages stop at the second slow one in a row: the
// ready ones are used up. A single slow page among ready ones (a block
// given back, then merged with ready ones) is passed over; a few of them
// mean the free blocks are mixed, and the rest goes to small pages too.
constexpr int kSlowHugePagesInARow = 2;
constexpr int kMostSlowHugePages = 4;

void Populate(char* p, std::size_t bytes) {
  const std::size_t huge = std::min(bytes, FreeHugeBytes() / 2 / kHugePage * kHugePage);
  if (huge > 0) ::madvise(p, huge, MADV_HUGEPAGE);
  std::size_t done = 0;
  int slowInARow = 0;
  int slow = 0;
  while (done < huge) {
    const std::size_t step = std::min(kPopulateStep, huge - done);
    const double start = Seconds();
    if (::madvise(p + done, step, MADV_POPULATE_WRITE) != 0) return;
    const double took = Seconds() - start;
    done += step;
    if (took <= static_cast<double>(step) * kSlowestHugeSecondsPerByte) {
      slowInARow = 0;
    } else {
      ++slowInARow;
      ++slow;
      if (slowInARow >= kSlowHugePagesInARow || slow >= kMostSlowHugePages) break;
    }
  }
  if (done < bytes) PopulateSmall(p + done, bytes - done);
}

// A buffer smaller than this takes small pages only: a ready huge page
// saves it less than a millisecond of faults, one that comes cold costs it
// several (7 to 9 ms for the 2 MB of a reader's block on a virtual machine
// whose host took the free blocks back), and the first page is had before
// it can be timed.
constexpr std::size_t kSmallestHugeBuffer = std::size_t(8) << 20;

// A mapping of bytes whose start lies on a huge page boundary, so that the
// system can back every whole 2 MB of it with one page; null on failure.
// Its pages are had at once, or (kAsWritten) with their first writes, huge
// ones as far as half of the free 2 MB blocks go: past that, each huge page
// would wait for the system to compact its memory or drop cached files.
void* MapAligned(std::size_t bytes, LargeBuffer::Pages pages) {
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
  char* p = reinterpret_cast<char*>(aligned);
  if (bytes < kSmallestHugeBuffer) {
    if (pages == LargeBuffer::Pages::kAtOnce) PopulateSmall(p, bytes);
    else ::madvise(p, bytes, MADV_NOHUGEPAGE);
  } else if (pages == LargeBuffer::Pages::kAtOnce) {
    Populate(p, bytes);
  } else {
    const std::size_t huge = std::min(bytes, FreeHugeBytes() / 2 / kHugePage * kHugePage);
    if (huge > 0) ::madvise(p, huge, MADV_HUGEPAGE);
  }
  return p;
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t bytes, Pages pages) {
  if (bytes == 0) return;
  // Small blocks come from the heap. The rest are mapped in whole huge
  // pages, which those of kSmallestHugeBuffer or more may be backed with.
  if (bytes >= kHugePage / 2) {
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    data_ = MapAligned(length, pages);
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
