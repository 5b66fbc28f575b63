// The analysis dialogs of the simulation set-up: bias point, DC sweep,
// transient with Fourier, frequency response, AC sweep with noise and
// distortion. Each edits the document's set-up in place and stores only on
// OK; what one stored stays stored when the dialog that opened it is then
// cancelled.
#pragma once

// 1 after OK, 0 after Cancel or when the dialog could not be shown. After
// OK an option never set up (-1) becomes set up but off (0); the set-up
// dialog's enable box turns it on.
int OpSetupDialog(void* owner);
int DcSweepSetupDialog(void* owner);
// Also leaves the Fourier option at -1 when no fundamental frequency is set,
// so no ".FOUR" line is written.
int TransientSetupDialog(void* owner);
// Checks the values on OK and keeps the dialog open (the values stored) when
// one is wrong.
int FraSetupDialog(void* owner);
int AcSetupDialog(void* owner);
// These two change no option state.
int NoiseSetupDialog(void* owner);
int DistortionSetupDialog(void* owner);
