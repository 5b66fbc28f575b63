#include "viewer/data/run_list.h"

#include "viewer/data/data_file_names.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

void ResetRunList() {
  Data().gRunCount = 0;
  Data().gCurrentRunIndex = 0;
  Data().gRunList[0] = RunListEntry{Data().gDataFileName, std::string(), false};
}

}  // namespace qv::viewer
