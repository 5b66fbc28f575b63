// Simulation > Setup: the "Simulation Setup" dialog with one enable box and
// one set-up button per analysis and output option.
//
// A box of an option never set up (-1) opens the option's dialog when it is
// clicked; OK turns every option on or off by its box, makes the set-up
// active when any option is not off, and counts as a change of the document.
// Cancel leaves the states, but not what the option dialogs stored.
#pragma once

#include <cstdint>

// The rows of the dialog: enable box, set-up button, and the option's state.
struct SetupOptionRow {
  int box;
  int button;
  const char* text;
  std::int32_t* (*state)();
  int (*open)(void* owner);  // the button's dialog
};
// The twelve rows in the order of the dialog.
const SetupOptionRow* SetupOptionRows(int* count);

// 1 after OK, 0 after Cancel or when the dialog could not be shown.
int SimulationSetupDialog(void* owner);

// The ".ALTER" button: the schematic's .ALT file in the circuit text editor;
// then an option never set up becomes set up but off. Its box opens the
// file first while the option was never set up.
int EditAlterFile(void* owner);
int EnableAlterFile(void* owner);
// The same for the post-processor directives file (.PPD).
int EditPostDirectives(void* owner);
int EnablePostDirectives(void* owner);
