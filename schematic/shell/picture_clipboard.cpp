// Tools > Copy to Clipboard: the page or the drawing window as a bitmap.
#include "schematic/model/message_boxes.h"
#include "schematic/shell/bitmap_option_dialogs.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/picture_export.h"

void CopyDrawingToClipboard(void* owner, int id) {
  PictureBackend* backend = CurrentPictureBackend();
  if (!backend) {
    ShowDialogFailedBox();
    return;
  }
  bool ok = false;
  if (id == kCmdCopyScreen) {
    // The capture options are asked each time; Cancel leaves the clipboard.
    if (!AskCaptureOptions(owner)) return;
    ok = backend->CopyScreenBitmap(owner, CaptureOptions().area);
  } else {
    const BitmapPictureSize size = SheetPictureSize();
    ok = backend->CopySheetBitmap(
        size.width, size.height, size.monochrome,
        [&](qv::DrawTarget* dc, int width, int height) { PaintSheetPicture(dc, width, height, size.monochrome); });
  }
  if (!ok) InfoBox("Error copying the picture to the clipboard");
}
