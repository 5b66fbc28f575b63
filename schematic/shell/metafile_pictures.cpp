/*
 * Turns the current sheet into an enhanced or a Windows metafile and stores it at a path. The Save
 * As functions ask for the path, the Write functions then run the options dialog and read the size
 * it left, and the Make functions paint the sheet into a target in memory and return its bytes.
 * Cancelling either dialog ends the export before a picture is made. The options are one shared
 * object, so a choice made in one export is offered again in the next.
 */
#include "schematic/shell/metafile_pictures.h"

#include <cstdint>

#include "common/emf_target.h"
#include "common/wmf_target.h"
#include "common/write_failure.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/view_types.h"
#include "schematic/shell/metafile_option_dialogs.h"
#include "schematic/shell/picture_export.h"
#include "schematic/shell/sheet_paint.h"

namespace {

// Zoom level Fit Page: the whole sheet fills the picture.
constexpr int kFitPageZoom = 6;

// Paints through the normal sheet painter, which takes zoom and font variant from shared state.
// Both are set for the picture and put back afterwards, or the window would go on at Fit Page with
// the metafile fonts. While painting is disabled nothing is drawn into the target.
void PaintSheetMetafile(qv::MetafileTarget* target, int width, int height, bool enhanced) {
  if (!View().gPaintEnabled) return;
  const std::int16_t zoom = Doc().gZoomLevel;
  Doc().gZoomLevel = kFitPageZoom;
  // The drawing fonts of an enhanced metafile are a little smaller again.
  View().gDrawState.enhancedMetafile = enhanced ? 1 : 0;
  PaintSheet(target, 0, 0, width, height, kOutputMetafile);
  View().gDrawState.enhancedMetafile = 0;
  Doc().gZoomLevel = zoom;
}

// The save dialog of a metafile; the chosen path, or empty.
std::string ChooseMetafilePath(void* owner, const char* title, const char* filter, const char* ext,
                               const char* errorText) {
  FileDialogRequest request;
  request.title = title;
  request.filters = {{filter, std::string("*.") + ext}, {"Other files (*.*)", "*.*"}};
  request.defaultExtension = ext;
  request.pathMustExist = true;
  const SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, true);
  // A failed dialog is reported with its error code, a cancelled one ends silently; both give an
  // empty path.
  if (choice.outcome == FileDialogResult::kFailed) ErrorBox(0, errorText, choice.errorCode);
  if (choice.outcome != FileDialogResult::kChosen) return std::string();
  return choice.path;
}

}  // namespace

// Returned by reference: the dialogs write into this same object that the exports read.
MetafileOptions& MetafilePictureOptions() {
  static MetafileOptions options;
  return options;
}

std::vector<std::uint8_t> MakeSheetEnhancedMetafile(int width, int height) {
  // Checked before the target is built; a size that does not fit gives an empty vector.
  if (!qv::EmfTarget::SizeFits(width, height)) return {};
  qv::EmfTarget target(width, height, MetafilePictureOptions().monochrome);
  PaintSheetMetafile(&target, width, height, true);
  return target.Finish();
}

std::vector<std::uint8_t> MakeSheetWindowsMetafile(int width, int height) {
  if (!qv::WmfTarget::SizeFits(width, height)) return {};
  qv::WmfTarget target(width, height, MetafilePictureOptions().monochrome);
  PaintSheetMetafile(&target, width, height, false);
  return target.Finish();
}

int WriteSheetEnhancedMetafile(void* owner, const std::string& path) {
  if (!AskEnhancedMetafileOptions(owner)) return 0;
  // Bound to the shared options after the dialog has run, so the sizes used below are the ones
  // just confirmed.
  const MetafileOptions& o = MetafilePictureOptions();
  std::string reason;
  if (StorePictureBytes(MakeSheetEnhancedMetafile(o.emfWidth, o.emfHeight), path, &reason)) return 1;
  InfoBox("%s", qv::WriteFailureMessage("Error writing EMF file", path, reason).c_str());
  return 0;
}

int WriteSheetWindowsMetafile(void* owner, const std::string& path) {
  if (!AskWindowsMetafileOptions(owner)) return 0;
  // Read after the dialog, because its Ok handler may have changed the extents.
  const int width = View().gMetafileExtentWidth;
  const int height = View().gMetafileExtentHeight;
  std::string reason;
  if (StorePictureBytes(MakeSheetWindowsMetafile(width, height), path, &reason)) return 1;
  InfoBox("%s", qv::WriteFailureMessage("Error writing WFM file", path, reason).c_str());
  return 0;
}

void SaveAsEnhancedMetafile(void* owner) {
  const std::string path = ChooseMetafilePath(owner, "Save As EMF Picture File", "Enhanced metafiles (*.emf)", "emf",
                                              "Enhanced Metafile GetSaveFileName error 0x%lx");
  // The result is not needed here: a failed write has already been shown to the user.
  if (!path.empty()) WriteSheetEnhancedMetafile(owner, path);
}

void SaveAsWindowsMetafile(void* owner) {
  const std::string path = ChooseMetafilePath(owner, "Save As WMF Picture File", "Window metafiles (*.wmf)", "wmf",
                                              "WMF Metafile GetSaveFileName error 0x%lx");
  if (!path.empty()) WriteSheetWindowsMetafile(owner, path);
}
