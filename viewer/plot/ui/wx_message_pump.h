// Letting window messages through during long loads and draws, on wx.
//
// The pump hands every pending event to its window, so the viewer repaints
// and its menus open while a file loads or plots are drawn; in mode 1 an
// Escape key press or a right button press first asks whether to cancel
// plotting, and while a data file is read, whether to stop reading it. The
// progress window of long loads pumps too (at most every 50 ms), so a load
// that only reports progress keeps the window alive and can be stopped.
#pragma once

#include <wx/eventfilter.h>

#include "viewer/data/status_message.h"
#include "viewer/plot/message_pump.h"

namespace qv::viewer {

class WxMessagePump : public MessagePump, public wxEventFilter {
 public:
  WxMessagePump();
  ~WxMessagePump() override;
  void Pump(int mode) override;
  int FilterEvent(wxEvent& event) override;
  // True while events are being handed out by the pump.
  bool Pumping() const { return pumping_; }

 private:
  bool pumping_ = false;
  bool watching_ = false;
  bool cancelAsked_ = false;
  MessagePump* previous_ = nullptr;
};

// Forwards to the progress window installed before it and pumps messages
// after each new text.
class PumpingStatusUi : public StatusMessageUi {
 public:
  PumpingStatusUi();
  ~PumpingStatusUi() override;
  void Create(int width, int height, const std::string& text) override;
  void Repaint(const std::string& text) override;
  void Close() override;

 private:
  void PumpSometimes();
  StatusMessageUi* inner_ = nullptr;
  long long lastPump_ = 0;
};

}  // namespace qv::viewer
