// Work split into parts that run at once: part 0 on the calling thread, the
// others on threads of their own. A part whose thread cannot be had runs on
// the caller after part 0. Returns when every part is done.
#pragma once

#include <functional>
#include <string_view>

namespace qv {

void RunInParallel(int parts, const std::function<void(int part)>& work);

// The processors this process may run on at once: those of the calling
// thread's affinity mask (as taskset or a container's cpuset leave them),
// at most what its control group's CPU limit (cgroup v2 cpu.max, rounded
// up) grants; at least 1. Everything that picks a thread count asks here.
int UsableProcessors();

// The most parts worth running at once: the usable processors, at most
// four. More threads than the C library keeps stacks for would map fresh
// stacks every time.
int MaxParallelParts();

// The processors a cgroup v2 cpu.max text ("max 100000", "150000 100000")
// grants, rounded up; 0 when it sets no limit or cannot be read.
int ProcessorsOfCpuMax(std::string_view text);

}  // namespace qv
