// The simulation set-up dialog.
#pragma once

// Simulation > Setup (200).
void SimulationSetupDialog(void* owner);
