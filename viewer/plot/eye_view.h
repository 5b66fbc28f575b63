// The eye view: Transform > Eye Display folds the time axis of the traces
// on the screen into one period, so the bits of a data stream lie over one
// another. Each trace is folded on its own X vector: traces of other runs
// keep their own times.
#pragma once

#include "viewer/plot/number_fields_dialog.h"

namespace qv::viewer {

// Control ids of EYE_CHANGE_DLG.
enum EyeDialogControl : int { kEyePeriod = 101, kEyeDelay = 102, kEyeDataMin = 103, kEyeDataMax = 104 };

// Out-of-range samples are placed here, off every plot.
inline constexpr double kEyeOffPlot = 1e28;

// One X value folded into the period: below dataMin -1e28, above dataMax
// 1e28, else a time in -period/2 - delay .. period/2 - delay.
double EyeFoldTime(double x, double period, double delay, double dataMin, double dataMax);

// The "Eye Plot Setup" dialog over the eye settings; OK checks the period
// and the range and writes them back.
NumberFieldsDialog MakeEyeSetupDialog();

// Transform > Eye Display: leaves the view when it is shown, else the
// set-up dialog and the view.
void EyeDisplayCommand();
// Builds the view with the eye settings' data range; 1 when it is shown.
int EyeDiagram(double period, double delay);
// Gives each trace its own X vector back and plots the data anew.
void ExitEyeView();

}  // namespace qv::viewer
