#include "common/ui/wx_signal_close.h"

#include <dlfcn.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

namespace qv {

namespace {

constexpr int kWatchMs = 200;

volatile std::sig_atomic_t gCloseRequested = 0;

void MarkCloseRequested(int) { gCloseRequested = 1; }

// The modal dialogs now running, the innermost last, and the one cancelled
// whose loop has not ended yet.
class OpenDialogs : public wxModalDialogHook {
 public:
  std::vector<wxDialog*> open;
  wxDialog* cancelled = nullptr;

 protected:
  int Enter(wxDialog* dialog) override {
    open.push_back(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    auto at = std::find(open.rbegin(), open.rend(), dialog);
    if (at != open.rend()) open.erase(std::next(at).base());
    if (dialog == cancelled) cancelled = nullptr;
  }
};

// A dialog the toolkit runs by itself (a message box, the colour chooser)
// ends through its response, given as the toolkit's Cancel; the function is
// found in the toolkit the program runs on, the build having none of its
// headers.
void CancelToolkitDialog(wxDialog* dialog) {
  using Respond = void (*)(void*, int);
  static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  constexpr int kToolkitCancel = -6;
  if (respond && dialog->GetHandle()) respond(dialog->GetHandle(), kToolkitCancel);
}

class SignalCloseWatch {
 public:
  explicit SignalCloseWatch(std::function<bool()> end) : end_(std::move(end)) {
    dialogs_.Register();
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    timer_.Start(kWatchMs);
  }
  ~SignalCloseWatch() {
    timer_.Stop();
    dialogs_.Unregister();
  }

 private:
  void Look() {
    // The end itself may show a box, whose loop runs this timer again.
    if (!gCloseRequested || looking_) return;
    looking_ = true;
    if (!dialogs_.open.empty()) {
      // One dialog at a time: the one above returns before the one below
      // is ended.
      wxDialog* top = dialogs_.open.back();
      if (top != dialogs_.cancelled) {
        dialogs_.cancelled = top;
        if (top->IsModal())
          top->EndModal(wxID_CANCEL);
        else
          CancelToolkitDialog(top);
      }
    } else {
      gCloseRequested = 0;
      if (!end_()) gCloseRequested = 1;
    }
    looking_ = false;
  }

  std::function<bool()> end_;
  OpenDialogs dialogs_;
  wxTimer timer_;
  bool looking_ = false;
};

std::unique_ptr<SignalCloseWatch>& Watch() {
  static std::unique_ptr<SignalCloseWatch> watch;
  return watch;
}

}  // namespace

void StartSignalCloseWatch(std::function<bool()> end) {
  std::signal(SIGTERM, MarkCloseRequested);
  std::signal(SIGINT, MarkCloseRequested);
  Watch() = std::make_unique<SignalCloseWatch>(std::move(end));
}

void StopSignalCloseWatch() {
  Watch().reset();
  // Past the end of the loop a signal ends the program as it would anyway.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  gCloseRequested = 0;
}

void RequestSignalClose() { gCloseRequested = 1; }

}  // namespace qv
