// Running the main window's commands: every menu, accelerator, toolbar and
// context-menu command goes from here, through the command table, to its
// handler; and the handlers that other parts of the editor call too.
#pragma once

#include "schematic/shell/menu_state.h"

class SchematicCommandHost;

// Runs command id for the main window (null: none, a headless run). A toggling tool or mode starts when
// its check rule says its item has no mark and ends when it has one; then
// the marks of mainMenu, the menu bar, show the program's state again.
// Returns 1 when the id is a command of the table, 0 when not (the window
// then does its default handling).
int DispatchCommand(SchematicCommandHost* mainWindow, int id, MenuState& mainMenu);

// View > Node Numbers (176), Bias Voltages & Source Currents (177), Bias
// Device Currents (179), each given whether its item carries the check mark
// (the display is on).
void ToggleNodeNumbers(bool checked);
void ToggleBiasVoltages(bool checked);
void ToggleBiasCurrents(bool checked);

// File > Save & Exit (108): saves, compiles the netlist and closes the
// main window; stops at a failed save or compile.
void SaveAndExit(void* mainWindow);

// The close box or the system menu's Close: false when the user cancelled
// the save question (the window stays).
bool ConfirmClose(void* mainWindow);
