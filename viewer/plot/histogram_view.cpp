#include "viewer/plot/histogram_view.h"

namespace qv::viewer {

// Histograms are not drawn yet.
int AutoplotHistogram() { return 0; }

}  // namespace qv::viewer
