#include "schematic/shell/picture_files.h"

#include "schematic/shell/picture_export.h"

namespace {

PictureFormat ImageFormat(int format) {
  switch (format) {
    case 0: return PictureFormat::kJpeg;
    case 1: return PictureFormat::kPng;
    case 2: return PictureFormat::kGif;
    default: return PictureFormat::kTiff;
  }
}

PictureSource Source(int screen) { return screen ? PictureSource::kScreen : PictureSource::kSheet; }

}  // namespace

void SavePictureFile(void* owner, int screen, int format) {
  SavePictureCommand(owner, Source(screen), ImageFormat(format));
}

// The PDF is drawn by cairo here rather than by an outside converter, so no
// bitmap is left beside the user's files on the way.
void SavePictureByConverter(void* owner, int screen, int) {
  SavePictureCommand(owner, Source(screen), PictureFormat::kPdf);
}
