// The set-up dialogs of the Measure menu on wx: one dialog made from the
// measurement's MeasureForm (its controls, captions and window name are the
// resource's, so tests find it by name).
#pragma once

#include "viewer/plot/measure_commands.h"

class wxWindow;

namespace qv::viewer {

class WxMeasureDialogUi : public MeasureDialogUi {
 public:
  explicit WxMeasureDialogUi(wxWindow* owner) : owner_(owner) {}
  bool RunMeasureDialog(MeasureForm& form) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
