// The nine measurements over every run of the current analysis, each on its
// own settings (measure_settings.h): 1 results saved, 0 failed after a
// message or nothing saved, -1 a required setting was missing (reported).
// The interactive commands and the #MEASURE specs both run these.
#pragma once

namespace qv::viewer {

int MeasureArea();
int MeasureMean();
int MeasureRms();
// Minimum, maximum, or their X, by the settings' flags.
int MeasureMinMax();
int MeasureValue();
int MeasureDelta();
int MeasureDelay();
int MeasureFreq();
int MeasureWidth();
// The operation of a measurement kind.
int RunMeasurement(int kind);

}  // namespace qv::viewer
