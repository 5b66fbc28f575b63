// The Tabulate Variable dialog (TABULATE_VAR_DLG) on wx.
#pragma once

#include "viewer/shell/tabulate_command.h"

class wxWindow;

namespace qv::viewer {

inline constexpr const char* kTabulateDialogName = "TABULATE_VAR_DLG";

class WxTabulateNameUi : public TabulateNameUi {
 public:
  explicit WxTabulateNameUi(wxWindow* owner) : owner_(owner) {}
  int AskName(std::string* name) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
