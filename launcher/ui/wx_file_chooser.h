// The launcher's Open dialogs on the toolkit's file dialog.
#pragma once

#include <string>
#include <vector>

#include "launcher/file_chooser.h"

class wxWindow;

namespace qv::launcher {

class WxFileChooser : public FileChooser {
 public:
  explicit WxFileChooser(wxWindow* owner) : owner_(owner) {}
  FileChoice Choose(const OpenFileRequest& request) override;

 private:
  wxWindow* owner_;
};

// The filters as the file dialog's wildcard ("label|patterns|..."). Project
// files often come from Windows in upper case and the dialog matches names
// with case, so each pattern is offered in upper case too.
std::string FileDialogWildcard(const std::vector<FileFilterSpec>& filters);

}  // namespace qv::launcher
