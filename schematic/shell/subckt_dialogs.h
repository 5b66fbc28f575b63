// Project > Subcircuit: creating, opening, closing and deleting subcircuit
// blocks, and their options and parameters. The dialogs are set-up forms
// (setup_form.h).
#pragma once

struct SubcktRecord;

// Subcircuit > New (280): the options of a new block, which then is open
// for editing.
void NewSubcktCommand(void* owner);
// Subcircuit > Open (281): opens a block by name, or deletes one.
void OpenSubcktDialog(void* owner);
// Subcircuit > Options (284): name, description, border, automatic symbol,
// parameters and chosen symbol of the current subcircuit.
void SubcktOptions(void* owner);
// Project > Hierarchy > Schematic > Options (and Save As Hierarchical
// Schematic): the same dialog on gCurrentCircuit, the top-level circuit of a
// hierarchy schematic (no border choice; a symbol got moves no part).
void HierarchyOptions(void* owner);
// The parameter list of a circuit (at most kMaxSubcktParams); 1 after OK
// (the record's parameters replaced), 0 after Cancel or when the dialog could
// not be shown.
int SubcktParametersDialog(void* owner, SubcktRecord* record);

// Copies what the options dialog edits: the name (upper case), the
// description pointer (shared), border, automatic symbol, the parameters (a
// new array with their own descriptions), the symbol pointer and the pin
// count.
void CopySubcktOptions(SubcktRecord* destination, const SubcktRecord* source);
// Frees what a work record got in the dialog: its description (when still
// set) and its parameters.
void FreeSubcktOptionsWork(SubcktRecord* work);

// "Get Symbol": the user picks an existing symbol for the work record; its
// pin count must match the work record's pins or be accepted. 1 when the
// work record holds a new copy (owned by the work record until stored).
int GetSubcktSymbol(void* owner, SubcktRecord* work);

// The dialog of File > Export SPICE Netlist As for a subcircuit model.
int NetlistAsSubcktForm(void* owner, SubcktRecord* circuit);
// Installs the dialogs the lower layers open: the symbol update on Close and
// "Netlist As Subcircuit".
void InstallSubcktDialogs();
