// Edit > Attributes for parts: the dialog that fits the selected part, and
// the part dialogs that belong to no insertion tool: the general attributes
// dialog (and its twin for coupled inductors), the I/O pin dialog and the
// current-controlled source dialog. Each writes straight into the part.
#pragma once

// Offers the selected part to the part dialogs in a fixed order; the general
// dialog takes what none of the others took.
void EditPartAttributes(void* owner);

// Each works on the selected part: -1 when the part is not of its kind (the
// next dialog is tried), 1 after OK, 0 after Cancel or when it cannot be shown.
// The general dialog takes every part (0 when none is selected).
int PartAttributesDialog(void* owner);
// Parts of the "K" symbol.
int CoupledInductorDialog(void* owner);
// I/O port parts PINL, PINR, PIN, PINOUT and PINC; a changed direction
// gives the part the application's input or output pin symbol.
int IoPinDialog(void* owner);
// Parts of the "F" and "H" symbols.
int ControlledSourceDialog(void* owner);
