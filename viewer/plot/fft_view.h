// The FFT view of transient traces: Transform > FFT replaces the traces on
// the screen by the parts of their spectra (magnitude, dB, phase ...) and
// takes the old traces aside until the view is left; Transform > Undo
// Transform leaves it (or the eye view).
#pragma once

#include "viewer/plot/complex_part_dialogs.h"

namespace qv::viewer {

// Transform > FFT: leaves the view when it is shown, else asks for the parts
// and builds it over the X axis's fixed limits (or the whole range).
void FftCommand();
// Builds the view from the traces shown; parts are ComplexPart flags. The
// window is windowStart..windowEnd (no window when windowEnd is not above
// windowStart). 1 when the view was built.
int FftPlot(const int parts[kComplexPartButtons], double windowStart, double windowEnd);
// The FFT plot an #AUTOPLOT FFT set-up asks for: the number of traces
// transformed, 0 when the set-up asks for none, -1 when it failed.
int AutoplotFft();
// Puts the traces back and plots the data anew (only while the view is shown).
void ExitFftView();
// Transform > Undo Transform.
void UndoTransform();

// When the Transform menu's items may run.
bool FftCommandEnabled();
bool EyeCommandEnabled();
bool UndoTransformEnabled();

}  // namespace qv::viewer
