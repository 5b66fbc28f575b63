// Two doubles handled as one, in a vector register (as every x86-64
// processor has them), for the passes over long vectors of values.
#pragma once

#include <cstring>

namespace qv::viewer {

using DoublePair = double __attribute__((vector_size(16)));

// values[0] and values[1], wherever they lie in memory.
inline DoublePair LoadPair(const double* values) {
  DoublePair v;
  std::memcpy(&v, values, sizeof v);
  return v;
}

}  // namespace qv::viewer
