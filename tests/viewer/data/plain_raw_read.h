// The least work any loader of a binary raw file does, as the benchmarks'
// references do it: the rows read in blocks of whole rows (pread), each
// value copied into its vector, the rows split between threads, each
// reading its own.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

namespace qvtest {

// Runs part(k) for k < threads, each on a thread of its own.
template <typename Part>
void OnThreads(int threads, Part part) {
  std::vector<std::thread> others;
  for (int k = 1; k < threads; ++k) others.emplace_back(part, k);
  part(0);
  for (std::thread& t : others) t.join();
}

// Reads rows rows of vectors doubles each, from byte start of fd on, into
// columns[v][row]; blocks holds a block of whole rows for each thread.
inline void ReadRowsIntoVectors(int fd, std::size_t start, std::size_t rows, int vectors, double* const* columns,
                                std::vector<std::vector<char>>& blocks) {
  const int threads = static_cast<int>(blocks.size());
  const std::size_t rowBytes = static_cast<std::size_t>(vectors) * sizeof(double);
  OnThreads(threads, [&](int k) {
    std::vector<char>& block = blocks[k];
    std::size_t row = rows * k / threads;
    const std::size_t last = rows * (k + 1) / threads;
    ssize_t n;
    while (row < last && (n = ::pread(fd, block.data(), std::min(block.size(), (last - row) * rowBytes),
                                       static_cast<off_t>(start + row * rowBytes))) > 0) {
      const std::size_t count = static_cast<std::size_t>(n) / rowBytes;
      for (std::size_t r = 0; r < count; ++r, ++row) {
        for (int v = 0; v < vectors; ++v) {
          std::memcpy(&columns[v][row], block.data() + r * rowBytes + v * sizeof(double), sizeof(double));
        }
      }
      if (count == 0) break;
    }
  });
}

// A block of about 1 MB of whole rows for each of threads threads.
inline std::vector<std::vector<char>> RowBlocks(int threads, int vectors) {
  const std::size_t rowBytes = static_cast<std::size_t>(vectors) * sizeof(double);
  return std::vector<std::vector<char>>(threads, std::vector<char>((std::size_t(1) << 20) / rowBytes * rowBytes));
}

}  // namespace qvtest
