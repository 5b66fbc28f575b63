// Letting window messages through during long loads and draws.
//
// The main window installs the pump; without one (tests, tools) pumping
// does nothing. Mode 1 lets Escape or the right button ask whether to
// cancel plotting.
#pragma once

namespace qv::viewer {

class MessagePump {
 public:
  virtual ~MessagePump() = default;
  virtual void Pump(int mode) = 0;
};

// Installs pump (not owned; null: none). Returns the old one.
MessagePump* SetMessagePump(MessagePump* pump);
void PumpMessages(int mode);

}  // namespace qv::viewer
