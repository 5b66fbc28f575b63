// Dialog fields over the text controls of a wx dialog: the control's own
// modified flag tells what the user changed.
#pragma once

#include "schematic/shell/dialog_fields.h"

class wxWindow;

class WxDialogControls : public DialogControls {
 public:
  explicit WxDialogControls(wxWindow* dialog) : dialog_(dialog) {}
  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;
  bool IsModified(int id) const override;
  void SetModified(int id, bool modified) override;

 private:
  wxWindow* dialog_;
};
