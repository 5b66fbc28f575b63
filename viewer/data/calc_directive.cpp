#include "viewer/data/calc_directive.h"

namespace qv::viewer {

// The statements take effect once the post-processor that runs them exists;
// until then they are accepted and dropped.
void ParseCalcStatement(const char*) {}
void EvaluateCalcStatements() {}
void ClearCalcStatements() {}

}  // namespace qv::viewer
