// The dialogs made only of number fields (eye set-up, histogram options and
// yield) on wx.
#pragma once

#include "viewer/plot/number_fields_dialog.h"

class wxWindow;

namespace qv::viewer {

class WxNumberFieldsUi : public NumberFieldsUi {
 public:
  explicit WxNumberFieldsUi(wxWindow* owner) : owner_(owner) {}
  bool RunNumberFields(NumberFieldsDialog& dialog) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
