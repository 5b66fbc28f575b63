// The Format menu's Save/Delete, Recall and Options dialogs on wx.
#pragma once

#include "viewer/plot/format_dialogs.h"

class wxDialog;
class wxWindow;

namespace qv::viewer {

// The dialog windows over their models (not yet shown), for the UI below
// and for tests.
wxDialog* CreateSaveFormatWindow(wxWindow* owner, SaveFormatDialog& model);
wxDialog* CreateRecallFormatWindow(wxWindow* owner, RecallFormatDialog& model);
wxDialog* CreateFormatOptionsWindow(wxWindow* owner, FormatOptionsDialog& model);

class WxFormatDialogUi : public FormatDialogUi {
 public:
  explicit WxFormatDialogUi(wxWindow* owner) : owner_(owner) {}
  bool RunSaveFormat(SaveFormatDialog& dialog) override;
  bool RunRecallFormat(RecallFormatDialog& dialog) override;
  bool RunFormatOptions(FormatOptionsDialog& dialog) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
