// The number fields of a wx dialog: its wxTextCtrl children by window id.
#pragma once

#include "viewer/plot/number_field.h"

class wxWindow;

namespace qv::viewer {

// Binds FieldDialog to the text controls found under dialog. An id that
// names no text control reads as an empty, unedited box.
class WxFieldDialog : public FieldDialog {
 public:
  explicit WxFieldDialog(wxWindow* dialog) : dialog_(dialog) {}

  void SetFieldText(int controlId, const std::string& text) override;
  std::string GetFieldText(int controlId, int maxChars) override;
  bool IsFieldModified(int controlId) override;
  void SetFieldModified(int controlId, bool modified) override;

 private:
  wxWindow* dialog_;
};

}  // namespace qv::viewer
