// The Axis > Options and Axis > Limits dialogs on wx.
#pragma once

#include "viewer/plot/axis_dialogs.h"

class wxWindow;

namespace qv::viewer {

class WxAxisDialogUi : public AxisDialogUi {
 public:
  explicit WxAxisDialogUi(wxWindow* owner) : owner_(owner) {}
  bool RunAxisOptions(AxisOptionsTable& table) override;
  bool RunAxisLimits(AxisLimitsTable& table) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
