// A child program that ends with the thread that started it.
//
// A program that waits for a child it started (the engine adapter for
// ngspice) may itself be killed outright (SIGKILL, a crash), which leaves
// the child running with init as its parent: an ngspice at full load that
// writes its data file until the disk is full. A child started here gets
// SIGKILL from the kernel once its starter's thread is gone (Linux's parent
// death signal), also when that happened before the child could ask for it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qv {

struct StartOptions;

// Starts argv[0] (a full path) with argv, the working folder and standard
// streams of options (relative stream paths in the working folder), default
// signal handling and no descriptors beyond 0-2; as the leader of a process
// group of its own with ownGroup. 0 with *pid set, else the errno of what
// failed (ENOENT for a missing program or folder).
int SpawnBoundToCaller(const std::vector<std::string>& argv, const StartOptions& options, bool ownGroup, pid_t* pid);

}  // namespace qv
