// The options dialogs of the metafile pictures: "Enhanced Metafile Options"
// (units and picture size in cm or inches) and "Windows Metafile Options"
// (scaling mode and picture size in logical units). Both share the mode and
// the Monochrome box (MetafilePictureOptions).
#pragma once

#include <memory>

#include "schematic/shell/setup_form.h"

std::unique_ptr<SetupDialogModel> MakeEnhancedMetafileOptionsDialog();
std::unique_ptr<SetupDialogModel> MakeWindowsMetafileOptionsDialog();

// Runs the dialog: true after OK, false after Cancel or when it could not
// be shown (reported).
bool AskEnhancedMetafileOptions(void* owner);
bool AskWindowsMetafileOptions(void* owner);
