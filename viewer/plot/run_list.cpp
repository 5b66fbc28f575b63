/*
 * Keeps the global run list; a reset leaves the data file's entry current at index 0, uncounted.
 */
#include "viewer/plot/run_list.h"

#include "viewer/plot/data_file_names.h"

namespace qv::viewer {

RunListEntry gRunList[kMaxRunListRuns + 1];
int gRunCount = 0;
int gCurrentRunIndex = -1;

void ResetRunList() {
  gRunCount = 0;
  gCurrentRunIndex = 0;
  gRunList[0] = RunListEntry{gDataFileName, std::string(), false};
}

}  // namespace qv::viewer
