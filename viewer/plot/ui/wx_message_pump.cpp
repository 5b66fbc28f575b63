/*
 * Dispatches pending window events in the middle of long work and turns Escape or a right click
 * into a cancel request. Pump yields to the active event loop while FilterEvent, called by wx
 * ahead of normal handling, notes the request. Both classes install themselves on construction and
 * put back their predecessor on destruction, so nested instances must be destroyed in reverse
 * order.
 */
#include "viewer/plot/ui/wx_message_pump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>

#include "viewer/data/load_cancel.h"
#include "viewer/plot/plot_render.h"

namespace qv::viewer {

WxMessagePump::WxMessagePump() : previous_(SetMessagePump(this)) { wxEvtHandler::AddFilter(this); }

WxMessagePump::~WxMessagePump() {
  wxEvtHandler::RemoveFilter(this);
  SetMessagePump(previous_);
}

void WxMessagePump::Pump(int mode) {
  // A pump inside a pump would dispatch the same input twice.
  if (pumping_ || !wxTheApp) return;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!loop || loop->IsYielding()) return;
  pumping_ = true;
  // A data file being read can be stopped as a long draw can.
  const bool loading = LoadRunning();
  // Outside mode 1 and with no load running, Escape and right clicks reach their windows as usual.
  watching_ = mode == 1 || loading;
  cancelAsked_ = false;
  loop->YieldFor(wxEVT_CATEGORY_ALL);
  watching_ = false;
  pumping_ = false;
  if (cancelAsked_) {
    cancelAsked_ = false;
    if (loading)
      AskToCancelLoad();
    else
      CancelPlottingQuery();
  }
}

int WxMessagePump::FilterEvent(wxEvent& event) {
  if (!pumping_ || !watching_) return Event_Skip;
  const wxEventType type = event.GetEventType();
  const bool escape = type == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE;
  if (escape || type == wxEVT_RIGHT_DOWN) {
    // The question comes once the events of this pass are handed out.
    cancelAsked_ = true;
    // Swallows the event so the window under it does not also act on it, for instance by opening a
    // context menu.
    return Event_Processed;
  }
  return Event_Skip;
}

PumpingStatusUi::PumpingStatusUi() : inner_(SetStatusMessageUi(this)) {}

PumpingStatusUi::~PumpingStatusUi() { SetStatusMessageUi(inner_); }

void PumpingStatusUi::Create(int width, int height, const std::string& text) {
  if (inner_) inner_->Create(width, height, text);
  PumpSometimes();
}

void PumpingStatusUi::Repaint(const std::string& text) {
  if (inner_) inner_->Repaint(text);
  PumpSometimes();
}

void PumpingStatusUi::Close() {
  if (inner_) inner_->Close();
}

void PumpingStatusUi::PumpSometimes() {
  const long long now = wxGetLocalTimeMillis().GetValue();
  if (now - lastPump_ < 50) return;
  // Set before pumping, so progress calls made by dispatched events within 50 ms do not pump.
  lastPump_ = now;
  PumpMessages(0);
}

}  // namespace qv::viewer
