// Memory for large arrays of numbers, mapped from the system in huge pages
// where it has them ready. Each fresh page costs a fault when it is first
// written, and on virtual machines a fault can cost far more than filling
// the page; 2 MB pages take 512 times fewer of them than 4 KB ones, and one
// call for all the pages (Pages::kAtOnce, for memory its writer fills
// whole) takes none. The memory comes as the system hands it out (zeros).
#pragma once

#include <cstddef>

namespace qv {

class LargeBuffer {
 public:
  // When the pages of a mapped buffer are had: with the first write of each
  // (a buffer that may be written in part only: its size was not checked
  // against what will fill it), or all when it is made (memory its writer
  // fills whole), huge pages only while the system has them ready.
  enum class Pages { kAsWritten, kAtOnce };

  LargeBuffer() = default;
  // bytes of memory; empty() when the system has none to give.
  explicit LargeBuffer(std::size_t bytes, Pages pages = Pages::kAsWritten);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  bool empty() const { return data_ == nullptr; }
  // The bytes had: those asked for, or more.
  std::size_t size() const { return size_; }
  double* doubles() const { return static_cast<double*>(data_); }
  char* bytes() const { return static_cast<char*>(data_); }

 private:
  void Release();

  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // from mmap (else malloc)
};

}  // namespace qv
