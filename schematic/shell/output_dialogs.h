// The output and multiple-run dialogs of the simulation set-up: save data,
// print data, temperature, parametric step, Monte Carlo and worst case. They
// follow the rules of the analysis dialogs: OK stores, Cancel stores nothing,
// and after OK an option never set up (-1) becomes set up but off (0).
#pragma once

// A list emptied in it switches the save data option off.
int SaveVariablesDialog(void* owner);
// Edits the five print requests one at a time; choosing another request
// stores the shown one first, so that store stays after Cancel.
int PrintSetupDialog(void* owner);
int TemperatureSetupDialog(void* owner);
// Checks the variable name and the sweep's step or points on OK and keeps
// the dialog open (the values stored) when one is wrong.
int StepSetupDialog(void* owner);
int MonteCarloSetupDialog(void* owner);
