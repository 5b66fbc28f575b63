// What "ngspice -v" says, asked once per installed ngspice.
//
// Starting ngspice only for its version costs about as much as a small
// simulation, so the answer is kept in the user's cache folder by the
// program's path, modification time and size: a program that is replaced
// or updated is asked again. The cache is replaced as a whole (written to a
// temporary file and renamed), so readers never see half of it; lines that
// do not read back are ignored and dropped at the next write.
#pragma once

#include <atomic>
#include <string>

namespace qv {

// "ngspice-39" for the ngspice program (a name on PATH or a path); "" when
// it says nothing usable or cannot be found. A run that asks writes its
// output into workFolder; a cancelled run leaves nothing in the cache.
std::string NgspiceVersion(const std::string& program, const std::string& workFolder,
                           const std::atomic<bool>* cancel);

// The version cache: $XDG_CACHE_HOME/quorvane/ngspice-versions when that
// variable is an absolute path, else ~/.cache/quorvane/ngspice-versions; ""
// without a home folder (nothing is then cached).
std::string NgspiceVersionCachePath();

// "ngspice-39" from the text "ngspice -v" prints; "" when it holds none.
std::string NgspiceVersionFromOutput(const std::string& text);

}  // namespace qv
