#include "common/ui/wx_close_on_signal.h"

#include <csignal>

#include <wx/app.h>
#include <wx/window.h>

namespace qv {
namespace {

constexpr int kSignalWatchMs = 200;

// The signal handler only leaves a mark; the event loop acts on it.
volatile std::sig_atomic_t gCloseRequested = 0;

void MarkCloseRequested(int) { gCloseRequested = 1; }

}  // namespace

void CloseOnEndSignal::Install() {
  std::signal(SIGTERM, MarkCloseRequested);
  std::signal(SIGINT, MarkCloseRequested);
}

void CloseOnEndSignal::Watch() {
  timer_.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    if (!gCloseRequested) return;
    gCloseRequested = 0;
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) top->Close();
  });
  timer_.Start(kSignalWatchMs);
}

}  // namespace qv
