#include "common/ui/wx_signal_close.h"

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "common/ui/toolkit_functions.h"

namespace qv {

namespace {

constexpr int kWatchMs = 200;
// Looks after which a dialog the toolkit runs that has not ended is
// cancelled again: it may have put a question of its own over itself.
constexpr int kRetryLooks = 5;

// The signals that end a program: a session end, a kill from the terminal,
// a terminal closed or a session lost.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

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

// A list the toolkit hands out (its own list cells: data, next, previous).
struct ToolkitList {
  void* data;
  ToolkitList* next;
  ToolkitList* prev;
};

// The few toolkit functions the end needs beyond wx, found in the toolkit
// the program runs on (the build has none of its headers).
struct Toolkit {
  void (*dialogResponse)(void*, int) = nullptr;
  unsigned long (*dialogType)() = nullptr;
  ToolkitList* (*toplevels)() = nullptr;
  void (*freeList)(ToolkitList*) = nullptr;
  int (*windowModal)(void*) = nullptr;
  int (*widgetVisible)(void*) = nullptr;
  void* (*transientFor)(void*) = nullptr;
  void* (*grabbing)() = nullptr;
  unsigned long (*menuType)() = nullptr;
  unsigned long (*binType)() = nullptr;
  void* (*binChild)(void*) = nullptr;
  int (*isA)(void*, unsigned long) = nullptr;
  void (*cancelMenu)(void*) = nullptr;
};

const Toolkit& Gtk() {
  static const Toolkit toolkit = [] {
    Toolkit t;
    FindToolkitFunction(&t.dialogResponse, "gtk_dialog_response");
    FindToolkitFunction(&t.dialogType, "gtk_dialog_get_type");
    FindToolkitFunction(&t.toplevels, "gtk_window_list_toplevels");
    FindToolkitFunction(&t.freeList, "g_list_free");
    FindToolkitFunction(&t.windowModal, "gtk_window_get_modal");
    FindToolkitFunction(&t.widgetVisible, "gtk_widget_get_visible");
    FindToolkitFunction(&t.transientFor, "gtk_window_get_transient_for");
    FindToolkitFunction(&t.grabbing, "gtk_grab_get_current");
    FindToolkitFunction(&t.menuType, "gtk_menu_get_type");
    FindToolkitFunction(&t.binType, "gtk_bin_get_type");
    FindToolkitFunction(&t.binChild, "gtk_bin_get_child");
    FindToolkitFunction(&t.isA, "g_type_check_instance_is_a");
    FindToolkitFunction(&t.cancelMenu, "gtk_menu_shell_cancel");
    return t;
  }();
  return toolkit;
}

bool IsToolkitDialog(void* widget) {
  const Toolkit& gtk = Gtk();
  return widget && gtk.isA && gtk.dialogType && gtk.isA(widget, gtk.dialogType());
}

// The toolkit's own modal dialog on the screen that no other one is over,
// or null. The print and page set-up dialogs are the toolkit's alone: the
// program's dialog object that runs them is no dialog of the toolkit.
void* InnermostToolkitDialog() {
  const Toolkit& gtk = Gtk();
  if (!gtk.toplevels || !gtk.freeList || !gtk.windowModal || !gtk.widgetVisible || !gtk.transientFor) return nullptr;
  ToolkitList* list = gtk.toplevels();
  std::vector<void*> shown;
  for (ToolkitList* cell = list; cell; cell = cell->next)
    if (IsToolkitDialog(cell->data) && gtk.windowModal(cell->data) && gtk.widgetVisible(cell->data))
      shown.push_back(cell->data);
  gtk.freeList(list);
  for (void* dialog : shown) {
    const bool covered = std::any_of(shown.begin(), shown.end(), [&](void* other) {
      return other != dialog && gtk.transientFor(other) == dialog;
    });
    if (!covered) return dialog;
  }
  return nullptr;
}

// A dialog the toolkit runs by itself (a message box, the colour chooser,
// the print dialog) ends through its response, given as the toolkit's
// Cancel.
void CancelToolkitDialog(wxDialog* dialog) {
  constexpr int kToolkitCancel = -6;
  if (!Gtk().dialogResponse) return;
  void* widget = dialog->GetHandle();
  if (!IsToolkitDialog(widget)) widget = InnermostToolkitDialog();
  if (widget) Gtk().dialogResponse(widget, kToolkitCancel);
}

// A menu open on the screen holds the toolkit's grab (a context menu runs
// a loop of its own, which the window must not be closed under): it is
// cancelled. True when there was one.
bool CancelOpenMenu() {
  const Toolkit& gtk = Gtk();
  if (!gtk.grabbing || !gtk.menuType || !gtk.binType || !gtk.binChild || !gtk.isA || !gtk.cancelMenu) return false;
  void* widget = gtk.grabbing();
  // The grab is the menu's, or the popup window's around it.
  if (widget && !gtk.isA(widget, gtk.menuType()) && gtk.isA(widget, gtk.binType())) widget = gtk.binChild(widget);
  if (!widget || !gtk.isA(widget, gtk.menuType())) return false;
  gtk.cancelMenu(widget);
  return true;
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
  // Once a signal came, the program is ending: every menu and box that
  // opens from then on is cancelled, those the end itself or the work it
  // waits for opens too (their loops run this timer again), until the
  // program has ended. An end a box interrupted runs again.
  void Look() {
    if (!gCloseRequested || looking_) return;
    looking_ = true;
    if (CancelOpenMenu()) {
      interrupted_ = true;
      // The next look goes on once the menu has closed.
    } else if (!dialogs_.open.empty()) {
      // One dialog at a time: the one above returns before the one below
      // is ended.
      wxDialog* top = dialogs_.open.back();
      interrupted_ = true;
      if (top != dialogs_.cancelled) {
        dialogs_.cancelled = top;
        looksSinceCancel_ = 0;
        if (top->IsModal())
          top->EndModal(wxID_CANCEL);
        else
          CancelToolkitDialog(top);
      } else if (!top->IsModal() && ++looksSinceCancel_ >= kRetryLooks) {
        looksSinceCancel_ = 0;
        CancelToolkitDialog(top);
      }
    } else if (!ending_ && (!ended_ || interrupted_)) {
      interrupted_ = false;
      ending_ = true;
      // The end runs after this look has returned: the toolkit runs no
      // timer again inside its own call, and a box the end opens must see
      // the looks its loop runs.
      wxTheApp->CallAfter([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        ended_ = end_();
        ending_ = false;
      });
    }
    looking_ = false;
  }

  std::function<bool()> end_;
  OpenDialogs dialogs_;
  wxTimer timer_;
  bool looking_ = false;
  int looksSinceCancel_ = 0;
  // The end is running now; it ran and answered that the window closes; a
  // menu or box had to be cancelled since it last ran.
  bool ending_ = false;
  bool ended_ = false;
  bool interrupted_ = false;
  // Held while the watch lives: an end still waiting to run after it is
  // dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::unique_ptr<SignalCloseWatch>& Watch() {
  static std::unique_ptr<SignalCloseWatch> watch;
  return watch;
}

}  // namespace

void StartSignalCloseWatch(std::function<bool()> end) {
  for (int s : kEndSignals) std::signal(s, MarkCloseRequested);
  Watch() = std::make_unique<SignalCloseWatch>(std::move(end));
}

void StopSignalCloseWatch() {
  Watch().reset();
  // Past the end of the loop a signal ends the program as it would anyway.
  for (int s : kEndSignals) std::signal(s, SIG_DFL);
  gCloseRequested = 0;
}

void RequestSignalClose() { gCloseRequested = 1; }

}  // namespace qv
