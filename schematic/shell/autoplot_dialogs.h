// The autoplot dialogs: the graph set-ups the waveform viewer draws first
// ("Autoplot Graph Setup") and the trace lines of one graph ("Plot Traces
// and Options Setup").
#pragma once

#include "schematic/model/autoplot_setup.h"

// Shows the set-up at gAutoplotCurrent and steps through, adds and deletes
// set-ups and their traces. What those buttons did stays done after Cancel;
// OK stores the shown set-up and turns a state never set up (-1) into 0.
// 1 after OK, else 0 ("Cannot setup autoplot - memory not allocated" and
// state -1 when the table has no trace room).
int AutoplotDialog(void* owner);
// Edits a copy of the trace, copied back only on OK; chartKind is its
// graph's (the plot number is chosen only for plain graphs). 1 OK, 0 Cancel
// or no dialog, -1 without a trace.
int PlotSetupDialog(void* owner, AutoplotTraceSetup* trace, int chartKind);
