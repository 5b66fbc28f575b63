// The suite broadcast in a program with windows: messages and requests from
// the other programs arrive in the wx event loop, on the GUI thread, like any
// other event.
#pragma once

#include <string>

#include "common/suite_bus.h"

namespace qv {

// How long the bus's listener waits for the GUI thread to answer a request.
// Below the askers' usual time-out, so a busy program counts as "not me"
// rather than holding up the other instances' answers.
constexpr int kWxBusRequestWaitMs = 400;

// Called once at program start, after the wxApp exists: starts TheSuiteBus()
// under the program name. onMessage runs on the GUI thread for every message;
// onRequest (may be empty: no answers) runs on the GUI thread and its answer
// is sent back when it comes within requestWaitMs, else the asker is told
// there is none. False (with TheSuiteBus().LastError()) when the bus cannot
// start; the program then simply runs without it.
bool StartWxSuiteBus(const std::string& programName, BusMessageHandler onMessage, BusRequestHandler onRequest = {},
                     int requestWaitMs = kWxBusRequestWaitMs);

// Called from the program's OnExit (while wxTheApp still exists): no handler
// runs after it, and the endpoint is removed.
void StopWxSuiteBus();

}  // namespace qv
