#include "viewer/plot/trace_list.h"

namespace qv::viewer {

// No traces exist until the plot view makes them.
void ClearTraceList() {}

}  // namespace qv::viewer
