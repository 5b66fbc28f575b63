#include "common/parallel_parts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace qv {

void RunInParallel(int parts, const std::function<void(int part)>& work) {
  std::vector<std::thread> workers;
  std::vector<int> leftOver;
  for (int k = 1; k < parts; ++k) {
    try {
      workers.emplace_back(work, k);
    } catch (const std::system_error&) {
      leftOver.push_back(k);
    }
  }
  if (parts > 0) work(0);
  for (int k : leftOver) work(k);
  for (std::thread& t : workers) t.join();
}

int MaxParallelParts() {
  static const int parts = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  return parts;
}

}  // namespace qv
