// The options dialogs of bitmap pictures: "Bitmap Picture Options" (size,
// monochrome, bitmap type and bits per pixel of pictures of the page) and
// "Screen Capture Bitmap Options" (capture area, bitmap type and bits per
// pixel of screen captures). The run-length types fix their depth: RLE4
// 4 bits, RLE8 8 bits, with the depth buttons disabled.
#pragma once

#include <memory>

#include "schematic/shell/setup_form.h"

std::unique_ptr<SetupDialogModel> MakeBitmapOptionsDialog(bool bmp = true);
std::unique_ptr<SetupDialogModel> MakeCaptureOptionsDialog(bool bmp = true);

// Runs the dialog: true after OK, false after Cancel or when it could not
// be shown (reported). The bitmap options propose the sheet's size first.
bool AskBitmapOptions(void* owner, bool bmp = true);
bool AskCaptureOptions(void* owner, bool bmp = true);
