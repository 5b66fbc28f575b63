// Bitmap pictures of the schematic and of the screen.
#pragma once

// Save As Picture > Bitmap File (272).
void SaveAsBitmapFile(void* owner);
// Screen Capture > Bitmap File (276).
void SaveScreenCaptureBitmap(void* owner);
