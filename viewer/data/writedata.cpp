#include "viewer/data/writedata.h"

namespace qv::viewer {

// The statements take effect once the post-processor that runs them exists;
// until then they are accepted and dropped.
void ParseWritedataDirective(const char*) {}
void RunWritedataStatements() {}
void ClearWritedataStatements() {}

}  // namespace qv::viewer
