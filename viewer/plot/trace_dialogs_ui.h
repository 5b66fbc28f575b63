// The trace dialogs as the trace logic sees them: the window side shows
// TRACEOPTIONS_DLG and TRACESMOVEDEL_DLG over their models and calls the
// models' operations; tests install a scripted one. Without one installed
// both count as cancelled.
#pragma once

namespace qv::viewer {

class TraceOptionsDialog;
class TracesMoveDeleteDialog;

class TraceDialogUi {
 public:
  virtual ~TraceDialogUi() = default;
  // true for OK (the model holds what the user did).
  virtual bool RunTraceOptions(TraceOptionsDialog& dialog) = 0;
  virtual bool RunTracesMoveDelete(TracesMoveDeleteDialog& dialog) = 0;
};

// Installs ui (not owned; null: none). Returns the old one.
TraceDialogUi* SetTraceDialogUi(TraceDialogUi* ui);
TraceDialogUi* CurrentTraceDialogUi();

}  // namespace qv::viewer
