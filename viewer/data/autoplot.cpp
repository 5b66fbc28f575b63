#include "viewer/data/autoplot.h"

namespace qv::viewer {

// The statements take effect once the post-processor that runs them exists;
// until then they are accepted and dropped.
void ParseAutoplotStatement(const char*, const char*) {}
void ClearAutoplotSetup() {}

}  // namespace qv::viewer
