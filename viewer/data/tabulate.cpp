#include "viewer/data/tabulate.h"

namespace qv::viewer {

// The statements take effect once the post-processor that runs them exists;
// until then they are accepted and dropped.
void ParseTabulateDirective(const char*) {}
void RunTabulateStatements() {}
void ClearTabulateStatements() {}

}  // namespace qv::viewer
