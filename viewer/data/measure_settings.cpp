/*
 * Resets the per-kind measurement records and hands them out by reference, so what a caller writes
 * there persists.
 */
#include "viewer/data/measure_settings.h"

#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

void ResetMeasureSpecs() {
  for (MeasureSettings& s : Data().gMeasure.settings) s = MeasureSettings{};
}

MeasureSettings& MeasureSettingsOf(int kind) {
  // An out-of-range kind gets AREA's record, which keeps the index in bounds.
  if (kind < 0 || kind >= kMeasureKinds) kind = kMeasureArea;
  return Data().gMeasure.settings[kind];
}

}  // namespace qv::viewer
