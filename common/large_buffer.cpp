#include "common/large_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <utility>

namespace qv {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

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
  // Only a request: without huge pages the memory still works in small ones.
  ::madvise(p, bytes, MADV_HUGEPAGE);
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
