// The SPICE device letters a symbol or part may name, with the drop-down
// list the symbol, part and user part dialogs show them in ("%s %s": the
// letter and its description; the first entry is blank).
#pragma once

#include "schematic/shell/setup_form.h"

struct SpiceDeviceType {
  const char* letter;
  const char* description;
};
constexpr int kSpiceDeviceTypeCount = 23;
extern const SpiceDeviceType kSpiceDeviceTypes[kSpiceDeviceTypeCount];

// Fills the list with every device type and selects the letter's entry.
void FillDeviceTypeCombo(SetupControls& c, int id, const char* letter);
// Selects the first entry whose letter is exactly the text (the blank entry
// for the empty text); its index, or 0 with the selection left as it was.
int SelectDeviceTypeByLetter(SetupControls& c, int id, const char* letter);
// The selected entry's letter into letter (two characters); its index, or 0
// with letter left alone when nothing is selected.
int ReadDeviceTypeCombo(const SetupControls& c, int id, char* letter);
