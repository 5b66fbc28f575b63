/*
 * Turns the sheet or the screen into an image file through the installed backend.
 * SavePictureCommand asks for a path and then for options, and ExportPicture takes one of two
 * ways: a bitmap file is fetched as pixels and encoded in memory, while the other formats are
 * written by the backend to a temporary path. For sheet pictures the backend calls back into
 * PaintSheetPicture. Size, colour and capture area come from shared option objects, so they must
 * be settled before the export starts.
 */
#include "schematic/shell/picture_export.h"

#include <cstdint>
#include <cstdio>

#include "common/write_failure.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/view_types.h"
#include "schematic/shell/bitmap_option_dialogs.h"
#include "schematic/shell/sheet_paint.h"

namespace {

// Not owned: whoever installs a backend keeps it alive until another pointer, or null, replaces
// it.
PictureBackend* gPictureBackend = nullptr;

// Zoom level Fit Page: the whole sheet fills the picture.
constexpr int kFitPageZoom = 6;

struct FormatFacts {
  const char* ext;
  const char* name;
  const char* title;
  const char* filter;
};

// The save dialog builds its pattern from ext, so kTiff gives *.tiff and the default extension
// tiff. The empty strings after the switch cover a value outside the enum, since a std::string
// must not be built from a null pointer.
FormatFacts Facts(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return {"jpg", "JPEG", "Save As JPEG Picture File", "JPEG files (*.jpg)"};
    case PictureFormat::kPng: return {"png", "PNG", "Save As PNG File", "PNG files (*.png)"};
    case PictureFormat::kGif: return {"gif", "GIF", "Save As GIF File", "GIF files (*.gif)"};
    case PictureFormat::kTiff: return {"tiff", "TIFF", "Save As TIFF File", "TIFF files (*.tiff)"};
    case PictureFormat::kBmp: return {"bmp", "BMP", "Save As Bitmap Picture File", "Bitmap files (*.bmp)"};
    case PictureFormat::kPdf: return {"pdf", "PDF", "Save As PDF File", "PDF files (*.pdf)"};
  }
  return {"", "", "", ""};
}

void ReportFailure(PictureFormat format, const std::string& path, const std::string& reason) {
  if (format == PictureFormat::kBmp)
    InfoBox("%s", qv::WriteFailureMessage("Error writing bitmap file", path, reason).c_str());
  else
    InfoBox("%s", qv::WriteFailureMessage(std::string("Error creating ") + Facts(format).name + " file", path, reason).c_str());
}

void ReportSaved(PictureFormat format, const std::string& path) {
  if (format == PictureFormat::kPdf)
    InfoBox("%s\nPDF file saved", path.c_str());
  else
    InfoBox("Picture file saved as:\n%s", path.c_str());
}

}  // namespace

PictureBackend* SetPictureBackend(PictureBackend* backend) {
  PictureBackend* previous = gPictureBackend;
  gPictureBackend = backend;
  return previous;
}

PictureBackend* CurrentPictureBackend() { return gPictureBackend; }

BitmapPictureSize& BitmapPictureOptions() {
  static BitmapPictureSize options;
  return options;
}

CaptureOptionsData& CaptureOptions() {
  static CaptureOptionsData options;
  return options;
}

BitmapPictureSize SheetPictureSize() {
  BitmapPictureSize& options = BitmapPictureOptions();
  // One missing dimension replaces both, so a width of 800 with height 0 becomes the sheet's whole
  // extent. The 20000 limit is tested only on this proposal: an extent of 25000 x 800 gives 1600 x
  // 1200, while a positive size already kept is returned as it is.
  if (options.width <= 0 || options.height <= 0) {
    options.width = View().gSheetExtent.width;
    options.height = View().gSheetExtent.height;
    // A sheet without a sane extent still gives a usable picture.
    if (options.width <= 0 || options.height <= 0 || options.width > 20000 || options.height > 20000) {
      options.width = 1600;
      options.height = 1200;
    }
  }
  return options;
}

void PaintSheetPicture(qv::DrawTarget* dc, int width, int height, bool monochrome) {
  if (!View().gPaintEnabled) return;
  // The zoom is document state, so it is swapped for this one call and put back afterwards;
  // without the last step the editor would stay at Fit Page. A new return between the two would
  // have to restore it as well.
  const std::int16_t zoom = Doc().gZoomLevel;
  Doc().gZoomLevel = kFitPageZoom;
  PaintSheet(dc, 0, 0, width, height, monochrome ? kOutputMonoBitmap : kOutputBitmap);
  Doc().gZoomLevel = zoom;
}

bool ExportPicture(void* owner, PictureSource source, PictureFormat format, const std::string& path) {
  PictureBackend* backend = gPictureBackend;
  if (!backend) {
    ShowDialogFailedBox();
    return false;
  }
  bool ok = false;
  std::string reason;
  if (format == PictureFormat::kBmp) {
    // Bitmap files are encoded here, in the type and depth of the options.
    qv::RgbImage image;
    int type = 0, bits = 0;
    if (source == PictureSource::kSheet) {
      const BitmapPictureSize size = SheetPictureSize();
      image = backend->RenderSheetImage(
          size.width, size.height, size.monochrome,
          [&](qv::DrawTarget* dc, int w, int h) { PaintSheetPicture(dc, w, h, size.monochrome); });
      type = size.type;
      bits = size.bits;
    } else {
      image = backend->CaptureScreenImage(owner, CaptureOptions().area);
      type = CaptureOptions().type;
      bits = CaptureOptions().bits;
    }
    // Only the two low bits of the type count, which confines it to the DIB types 0 to 3: 3 stays
    // 3, and 5 would become 1.
    const auto dib = qv::EncodePackedDib(image, static_cast<qv::DibType>(type & 3), bits);
    ok = StorePictureBytes(qv::BmpFileFromDib(dib), path, &reason);
  } else {
    // The lambda writes to the temporary path it is handed, not to path, and returns the backend's
    // result so that a failed write is not stored.
    ok = qv::StorePictureFile(path, [&](const std::string& temporary) {
      if (source != PictureSource::kSheet) return backend->WriteScreenPicture(owner, CaptureOptions().area, temporary, format);
      const BitmapPictureSize size = SheetPictureSize();
      return backend->WriteSheetPicture(
          temporary, format, size.width, size.height, size.monochrome,
          [&](qv::DrawTarget* dc, int width, int height) { PaintSheetPicture(dc, width, height, size.monochrome); });
    }, &reason);
  }
  if (ok)
    ReportSaved(format, path);
  else
    ReportFailure(format, path, reason);
  return ok;
}

bool SavePictureCommand(void* owner, PictureSource source, PictureFormat format) {
  const FormatFacts facts = Facts(format);
  FileDialogRequest request;
  request.title = source == PictureSource::kScreen && format == PictureFormat::kBmp
                      ? "Save As Screen Capture Bitmap File"
                      : facts.title;
  request.filters = {{facts.filter, std::string("*.") + facts.ext}, {"Other files (*.*)", "*.*"}};
  request.defaultExtension = facts.ext;
  request.pathMustExist = true;
  const SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, true);
  // A failed dialog is reported here and then leaves by the same return as Cancel. An empty path
  // counts as no choice.
  if (choice.outcome == FileDialogResult::kFailed)
    ErrorBox(0, "Picture file GetSaveFileName error 0x%lx", choice.errorCode);
  if (choice.outcome != FileDialogResult::kChosen || choice.path.empty()) return false;
  const bool bmp = format == PictureFormat::kBmp;
  const bool asked = source == PictureSource::kSheet ? AskBitmapOptions(owner, bmp) : AskCaptureOptions(owner, bmp);
  if (!asked) return false;
  return ExportPicture(owner, source, format, choice.path);
}
