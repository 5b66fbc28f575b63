/*
 * Forwards both bitmap commands to SavePictureCommand, one for the sheet, one for the screen.
 */
#include "schematic/shell/bitmap_pictures.h"

#include "schematic/shell/picture_export.h"

void SaveAsBitmapFile(void* owner) { SavePictureCommand(owner, PictureSource::kSheet, PictureFormat::kBmp); }

void SaveScreenCaptureBitmap(void* owner) { SavePictureCommand(owner, PictureSource::kScreen, PictureFormat::kBmp); }
