/*
 * Sets the shared selection to no analysis (-1) and class 0.
 */
#include "viewer/data/analysis_selection.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

void ResetAnalysisSelection() {
  Data().gCurrentAnalysis = -1;
  Data().gCurrentDataClass = 0;
}

}  // namespace qv::viewer
