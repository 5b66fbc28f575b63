// Memory for large arrays of numbers, every page of it had from the system
// when it is made, in huge pages where the system has them ready. Each fresh
// page costs a fault when it is first written, and on virtual machines a
// fault can cost far more than filling the page; 2 MB pages take 512 times
// fewer of them than 4 KB ones, and one call for all the pages takes none.
// The memory comes as the system hands it out (zeros); it is meant for
// arrays their writer fills whole (small blocks come from the heap and are
// not touched).
#pragma once

#include <cstddef>

namespace qv {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  // bytes of memory; empty() when the system has none to give.
  explicit LargeBuffer(std::size_t bytes);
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
