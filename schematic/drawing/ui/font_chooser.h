// The font dialog of Options > Choose Font, over the toolkit's font dialog.
#pragma once

#include "schematic/drawing/drawing_context.h"

// Shows the font dialog for the drawing font; owner is a wxWindow* or null.
// The height comes back as the character height (negative), as the
// settings file keeps it.
bool ChooseFontWithDialog(void* owner, LogFont* font);

// Makes Options > Choose Font use ChooseFontWithDialog.
void InstallFontChooser();
