// The dialogs made only of number fields (eye set-up, histogram options and
// yield) on wx.
#pragma once

#include "viewer/plot/number_fields_dialog.h"

class wxDialog;
class wxWindow;

namespace qv::viewer {

// The window name of every such dialog, by which tests find it.
inline constexpr const char* kNumberFieldsDialogName = "NUMBER_FIELDS_DLG";

// The dialog window over the model (not yet shown). Its OK runs the model's
// check and closes only when that passes.
wxDialog* CreateNumberFieldsWindow(wxWindow* owner, NumberFieldsDialog& model);

class WxNumberFieldsUi : public NumberFieldsUi {
 public:
  explicit WxNumberFieldsUi(wxWindow* owner) : owner_(owner) {}
  bool RunNumberFields(NumberFieldsDialog& dialog) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
