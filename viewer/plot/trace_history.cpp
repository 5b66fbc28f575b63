#include "viewer/plot/trace_history.h"

namespace qv::viewer {

// History files are not written yet.
int SaveTraceHistory() { return 0; }

}  // namespace qv::viewer
