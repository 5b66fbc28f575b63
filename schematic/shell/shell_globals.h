// State of the editor shell: the program run, its settings, the main
// window's menus and bars, and the drawing window's view and editing state.
//
// The members live in the state objects (schematic_state.h); ResetShellGlobals
// puts them back to the state of a program that just started.
#pragma once

// The types of the view's state, which the shell's members use.
#include "schematic/model/view_types.h"

void ResetShellGlobals();
