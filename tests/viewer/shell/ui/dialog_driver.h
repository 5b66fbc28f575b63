// Acts on a modal dialog of the viewer's window as soon as it is up: the
// window tests start a command that shows a dialog and script the dialog
// with one of these.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <utility>

namespace qvtest {

class DialogDriver : public wxTimer {
 public:
  DialogDriver(const char* name, std::function<void(wxDialog&)> action) : name_(name), action_(std::move(action)) {
    Start(30);
  }
  void Notify() override {
    auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName(name_));
    if (!dialog || !dialog->IsShown() || !dialog->IsModal()) return;
    Stop();
    done_ = true;
    action_(*dialog);
  }
  bool Done() const { return done_; }

 private:
  wxString name_;
  std::function<void(wxDialog&)> action_;
  bool done_ = false;
};

}  // namespace qvtest
