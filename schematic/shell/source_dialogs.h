// The set-up dialogs of independent voltage and current sources: the source
// dialog (reference, DC, AC, noise and the transient function), one dialog
// per transient function, all made from one table of fields, and the noise
// dialog. They work on the session's source working record; only the source
// dialog's OK writes it back into the part.
#pragma once

// Edit > Attributes on the selected part: -1 when no part is selected or it
// is no independent source (the next editor is tried), 1 after OK, 0 after
// Cancel or when the dialog cannot be shown.
int IndependentSourceDialog(void* owner);

// The dialog of one transient function kind (EXP .. SFAM): 1 after OK (the
// kind counts as set up and the changed fields are taken), 0 otherwise.
int SourceFunctionDialog(void* owner, int kind);
// Each function's own entry, as the source dialog's radio buttons open them.
inline int ExpSourceDialog(void* owner) { return SourceFunctionDialog(owner, 1); }
inline int FileSourceDialog(void* owner) { return SourceFunctionDialog(owner, 2); }
inline int PulseSourceDialog(void* owner) { return SourceFunctionDialog(owner, 3); }
inline int PwlSourceDialog(void* owner) { return SourceFunctionDialog(owner, 4); }
inline int SffmSourceDialog(void* owner) { return SourceFunctionDialog(owner, 5); }
inline int SineSourceDialog(void* owner) { return SourceFunctionDialog(owner, 6); }
inline int RandomSourceDialog(void* owner) { return SourceFunctionDialog(owner, 7); }
inline int AmSourceDialog(void* owner) { return SourceFunctionDialog(owner, 8); }
inline int SfamSourceDialog(void* owner) { return SourceFunctionDialog(owner, 9); }

// The noise type and its six parameters; texts typed for each type stay for
// the program's run. 1 after OK, 0 otherwise.
int NoiseSourceDialog(void* owner);
