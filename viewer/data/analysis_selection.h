// The analysis and data class the plot commands work on.
#pragma once

namespace qv::viewer {

void ResetAnalysisSelection();

}  // namespace qv::viewer
