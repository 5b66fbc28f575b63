// Work split into parts that run at once: part 0 on the calling thread, the
// others on threads of their own. A part whose thread cannot be had runs on
// the caller after part 0. Returns when every part is done.
#pragma once

#include <functional>

namespace qv {

void RunInParallel(int parts, const std::function<void(int part)>& work);

// The most parts worth running at once: the processors of this machine, at
// most four. More threads than the C library keeps stacks for would map
// fresh stacks every time.
int MaxParallelParts();

}  // namespace qv
