// Edit commands on the selection: delete, rotate, disable and enable.
#pragma once

// Edit > Delete (237).
void DeleteSelection(void* owner);
// Edit > Rotate, Mirror, Flip (234, 235, 236) of the selected part.
void RotateSelectedPart(int id);
// Edit > Disable (241).
void DisableSelection();
// Edit > Enable (242).
void EnableSelection();
// Edit > Enable All (243).
void EnableAll();
// Deletes the simulator's scratch files of the document: <title>.PRE, .T$1
// and .T$2 beside its netlist, and FOR010 in its folder.
void DeleteSimulatorTempFiles();
