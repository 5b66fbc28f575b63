// The dialogs of printing and the file exports, as the logic sees them: a
// save dialog, and option forms of number fields, check boxes and radio
// groups whose OK runs a check of the logic. The main window installs the
// wx ones (viewer/shell/ui/wx_export_dialogs.h); tests install scripted
// ones. Without one every dialog counts as cancelled.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qv::viewer {

struct SaveFileRequest {
  std::string title;
  // (text, pattern) pairs: {"PNG files (*.png)", "*.png"}.
  std::vector<std::pair<std::string, std::string>> filters;
  std::string defaultExtension;  // without the dot
};

struct OptionsField {
  enum Kind { kNumber, kCheck, kChoice };
  Kind kind = kNumber;
  std::string label;
  std::string text;  // a number field's text, shown and read back
  bool checked = false;
  std::vector<std::string> choices;  // a radio group's buttons
  int choice = 0;
  bool enabled = true;
};

struct OptionsForm {
  std::string title;
  std::vector<OptionsField> fields;
  // OK: true lets the form close; false keeps it open (the check said why)
  // with the cursor on field focus.
  std::function<bool(OptionsForm&)> accept;
  int focus = 0;
  // A radio group of field index changed: the form may change other fields
  // (values, enabled), which the dialog then shows.
  std::function<void(OptionsForm&, int)> changed;
  // When set, a "Reset All" button puts the fields back to the defaults
  // without closing the dialog.
  std::function<void(OptionsForm&)> reset;
};

class ExportDialogUi {
 public:
  virtual ~ExportDialogUi() = default;
  // The save dialog, asking before an existing file is replaced; false
  // when cancelled.
  virtual bool ChooseSaveFile(const SaveFileRequest& request, std::string* path) = 0;
  // Shows the form until its accept lets it close (true) or it is
  // cancelled (false).
  virtual bool RunOptionsForm(OptionsForm& form) = 0;
};

// Installs ui (not owned; null: none). Returns the old one.
ExportDialogUi* SetExportDialogUi(ExportDialogUi* ui);
// On the installed ui; false without one.
bool ChooseExportFile(const SaveFileRequest& request, std::string* path);
bool RunOptionsForm(OptionsForm& form);

// Number fields: the value shown in engineering notation, and read back
// (false when the text holds no number).
std::string NumberText(double value);
bool ReadNumberText(const std::string& text, double* value);

}  // namespace qv::viewer
