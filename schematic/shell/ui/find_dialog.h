// The Find dialog of Edit > Find.
#pragma once

#include "schematic/shell/find.h"

// Shows the dialog over owner (a wxWindow* or null): 1 after Find Next with
// the chosen options, 0 after Cancel.
int ShowFindDialog(void* owner, const FindDialogContext& context, FindOptions* options);

// Makes Edit > Find use ShowFindDialog.
void InstallFindDialog();
