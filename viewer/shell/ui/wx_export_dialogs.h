// The save dialog and the option forms of printing and the exports, on wx:
// each form field becomes a text box, a check box or a radio group.
#pragma once

#include <wx/window.h>

#include "viewer/shell/export_dialogs.h"

namespace qv::viewer {

// The window name of an option form's dialog.
constexpr const char* kOptionsFormDialogName = "OptionsForm";

class WxExportDialogUi : public ExportDialogUi {
 public:
  explicit WxExportDialogUi(wxWindow* parent) : parent_(parent) {}
  bool ChooseSaveFile(const SaveFileRequest& request, std::string* path) override;
  bool RunOptionsForm(OptionsForm& form) override;

 private:
  wxWindow* parent_;
};

}  // namespace qv::viewer
