/*
 * Defines the shared analysis and data class selection and its reset.
 */
#include "viewer/plot/analysis_selection.h"

namespace qv::viewer {

int gCurrentAnalysis = -1;
int gCurrentDataClass = 0;

void ResetAnalysisSelection() {
  gCurrentAnalysis = -1;
  gCurrentDataClass = 0;
}

}  // namespace qv::viewer
