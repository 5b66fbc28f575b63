// The title block of a page (sheet title, file name, revision, dates).
#pragma once

// Writes the schematic's file name into the title block's file field after
// the document got a new path. The title block itself is not kept yet, so
// there is nothing to update.
void UpdateTitleFileField();
// Writes the sheet size text ("Size: A", ...) into the title block's size
// field after the sheet size changed. Nothing to update until the title
// block is kept.
void UpdateTitleSizeField(const char* sizeText);
