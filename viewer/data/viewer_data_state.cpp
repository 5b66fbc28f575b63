/*
 * Data() dereferences whichever pointer SwapViewerData installed last, so that object must be
 * non-null and outlive its use.
 */
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

namespace {

ViewerData gProgramData;
ViewerData* gData = &gProgramData;

}  // namespace

ViewerData& Data() { return *gData; }

ViewerData* SwapViewerData(ViewerData* data) {
  ViewerData* previous = gData;
  gData = data;
  return previous;
}

}  // namespace qv::viewer
