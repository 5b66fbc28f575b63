// Edit > Find: a part by reference or value, a node label, a text object, a
// subcircuit or a node number, on the current page or on all pages. The hit
// is selected and the view centred on it; Find again continues after the
// last hit. The dialog is the program's (installed with SetFindDialog); what
// it shows and what its answer does is decided here.
#pragma once

#include <string>

#include "schematic/model/find_options.h"

// What the dialog needs besides the options to enable its controls.
struct FindDialogContext {
  bool nodeNumbersShown = false;      // "Node number" can be chosen
  bool severalPages = false;          // "Search all sheets" can be chosen
  bool subcircuitsHere = false;       // the current page has subcircuit blocks
  bool subcircuitsElsewhere = false;  // another page has
};

// The enabled state of the dialog's boxes for a kind and the all-sheets box.
struct FindControlStates {
  bool nodeNumber = true;
  bool findAndSelect = true;
  bool selectAll = true;
  bool searchSubcircuits = true;
  bool searchAllSheets = true;
  bool showCoordinatesForced = false;  // "Node number" turns it on
};
FindControlStates FindEnabling(const FindDialogContext& context, int kind, bool searchAllSheets);

// The dialog's answer is acceptable: a node number is digits only.
bool ValidFindText(int kind, const std::string& text);

// The dialog: shows options (startNewShown: the "Start new search" box),
// answers 1 after Find Next with the user's options in it, 0 after Cancel,
// -1 when it cannot be shown.
using FindDialog = int (*)(void* owner, const FindDialogContext& context, FindOptions* options);
void SetFindDialog(FindDialog dialog);
FindDialogContext CurrentFindContext();

// Edit > Find (239): the dialog and, on Find Next, RunFind; the dialog's result.
int FindCommand(void* owner);
// Takes the options of a Find Next: a changed search starts over.
void ApplyFindOptions(const FindOptions& chosen);
// Searches with the kept options; the number of matches (0 none).
int RunFind();
// Field against text without regard to case: equal (exact) or containing.
bool MatchFindText(const char* field, const std::string& text, bool exact);
// The find options of a new run.
void ResetFindOptions();
