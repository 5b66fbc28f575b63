/*
 * Accepts the dialog's owner pointer and returns without changing any state.
 */
#include "schematic/simulation/setup_dialogs.h"

void SimulationSetupDialog(void*) {}
