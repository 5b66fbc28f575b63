// What runs of the adapter that ended without cleaning up left behind.
//
// A run's work folder ("qvxspice-<pid>-XXXXXX") and its files in the
// netlist's folder (".qvxspice-<pid>-...") carry the process id of the
// adapter that made them. An adapter killed outright (SIGKILL, a crash, a
// power cut of its session) leaves them; the next run finds those whose
// adapter is no longer alive and removes them.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// "qvxspice-<pid>-" of this process.
std::string RunNamePrefix();

// A name of a work folder or run file ("qvxspice-<pid>-..." or
// ".qvxspice-<pid>-...") of an adapter that is no longer alive.
bool NamesEndedRun(std::string_view name);

// Removes from base the work folders of this user's ended runs.
void RemoveEndedRunFolders(const std::string& base);

}  // namespace qv
