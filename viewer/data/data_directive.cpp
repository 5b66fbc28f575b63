#include "viewer/data/data_directive.h"

namespace qv::viewer {

// The statements take effect once the post-processor that runs them exists;
// until then they are accepted and dropped.
void ParseDataCommand(const char*) {}
void RunDataCommands() {}

}  // namespace qv::viewer
