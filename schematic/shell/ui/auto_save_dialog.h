// The Auto Save Setup dialog of Options > Auto Save.
#pragma once

#include "schematic/shell/auto_save.h"

// Shows the dialog over owner (a wxWindow* or null); true after OK with the
// user's values.
bool ShowAutoSaveDialog(void* owner, AutoSaveDialogValues* values, int* shown);

// Makes Options > Auto Save use ShowAutoSaveDialog.
void InstallAutoSaveDialog();
