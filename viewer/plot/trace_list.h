// The viewer's list of plot traces; every trace points into the data store,
// so the list is cleared before the store lets its vectors go.
#pragma once

namespace qv::viewer {

// Frees every trace and empties the list.
void ClearTraceList();

}  // namespace qv::viewer
