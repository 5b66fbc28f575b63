// Image file pictures of the schematic and the screen.
#pragma once

// JPEG, PNG, GIF, TIFF (format 0-3) of the schematic (screen 0) or the screen (1).
void SavePictureFile(void* owner, int screen, int format);
// A PDF made by the picture converter (kind 1).
void SavePictureByConverter(void* owner, int screen, int kind);
