// The trace history's Options and Add dialogs on wx.
#pragma once

#include "viewer/plot/trace_history.h"

class wxDialog;
class wxWindow;

namespace qv::viewer {

// The returned window keeps a reference to model, so model must outlive it; the caller shows the
// window and decides when it is destroyed.
wxDialog* CreateHistoryOptionsWindow(wxWindow* owner, HistoryOptionsDialog& model);
wxDialog* CreateHistoryAddWindow(wxWindow* owner, HistoryAddDialog& model);

class WxTraceHistoryUi : public TraceHistoryUi {
 public:
  explicit WxTraceHistoryUi(wxWindow* owner) : owner_(owner) {}
  bool RunHistoryOptions(HistoryOptionsDialog& dialog) override;
  bool RunHistoryAdd(HistoryAddDialog& dialog) override;

 private:
  // Parent of the dialogs, not owned.
  wxWindow* owner_;
};

}  // namespace qv::viewer
