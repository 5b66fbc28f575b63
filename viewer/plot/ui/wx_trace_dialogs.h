// Traces > Options and the traces move/delete dialog on wx.
#pragma once

#include "viewer/plot/trace_dialogs_ui.h"

class wxDialog;
class wxWindow;

namespace qv::viewer {

// The dialog windows over their models (not yet shown), for the UI below
// and for tests.
wxDialog* CreateTraceOptionsWindow(wxWindow* owner, TraceOptionsDialog& model);
wxDialog* CreateTracesMoveDeleteWindow(wxWindow* owner, TracesMoveDeleteDialog& model);

class WxTraceDialogUi : public TraceDialogUi {
 public:
  explicit WxTraceDialogUi(wxWindow* owner) : owner_(owner) {}
  bool RunTraceOptions(TraceOptionsDialog& dialog) override;
  bool RunTracesMoveDelete(TracesMoveDeleteDialog& dialog) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
