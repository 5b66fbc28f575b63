// Memory for large arrays of numbers, mapped from the system in huge pages
// where it has them free. Each fresh page costs a fault, and on virtual
// machines a fault can cost far more than filling the page; 2 MB pages take
// 512 times fewer of them than 4 KB ones, where the system has them cheaply
// (large_buffer.cpp). The memory comes as the system hands it out (zeros);
// the huge pages are faulted in as the buffer is made, the small ones as the
// caller writes them.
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
