/*
 * Forwards pump requests to the one installed pump, and drops them during printing or when none is
 * installed.
 */
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {
MessagePump* gPump = nullptr;
}

MessagePump* SetMessagePump(MessagePump* pump) {
  MessagePump* old = gPump;
  gPump = pump;
  return old;
}

void PumpMessages(int mode) {
  if (Session().gPrintingActive || !gPump) return;
  gPump->Pump(mode);
}

}  // namespace qv::viewer
