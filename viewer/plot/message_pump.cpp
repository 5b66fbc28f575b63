#include "viewer/plot/message_pump.h"

namespace qv::viewer {
namespace {
MessagePump* gPump = nullptr;
}

bool gPrintingActive = false;

MessagePump* SetMessagePump(MessagePump* pump) {
  MessagePump* old = gPump;
  gPump = pump;
  return old;
}

void PumpMessages(int mode) {
  if (gPrintingActive || !gPump) return;
  gPump->Pump(mode);
}

}  // namespace qv::viewer
