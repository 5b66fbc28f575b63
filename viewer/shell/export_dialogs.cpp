/*
 * Forwards dialog requests to the installed interface and converts number fields between text and
 * value.
 */
#include "viewer/shell/export_dialogs.h"

#include "common/spice_number.h"
#include "viewer/data/engineering_format.h"

namespace qv::viewer {
namespace {

ExportDialogUi* gUi = nullptr;

}  // namespace

ExportDialogUi* SetExportDialogUi(ExportDialogUi* ui) {
  ExportDialogUi* previous = gUi;
  gUi = ui;
  return previous;
}

bool ChooseExportFile(const SaveFileRequest& request, std::string* path) {
  // An empty path counts as cancelled, even when the dialog reported success.
  return gUi && gUi->ChooseSaveFile(request, path) && !path->empty();
}

bool RunOptionsForm(OptionsForm& form) { return gUi && gUi->RunOptionsForm(form); }

std::string NumberText(double value) { return FormatEngineering(value, -1); }

bool ReadNumberText(const std::string& text, double* value) {
  // The parser is handed a writable buffer, so it works on a copy.
  std::string copy = text;
  return ParseSpiceNumber(copy.data(), value, true) > 0;
}

}  // namespace qv::viewer
