// The Project > Subcircuit commands.
#pragma once

// Subcircuit > New (280).
void NewSubcktCommand(void* owner);
// Subcircuit > Open (281).
void OpenSubcktDialog(void* owner);
// Subcircuit > Options (284).
void SubcktOptions(void* owner);
