#include "common/ui/wx_suite_bus.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include <wx/app.h>

namespace qv {

namespace {

// Cleared by StopWxSuiteBus; calls already queued in the event loop check it,
// so no handler runs on windows the program has begun to tear down.
std::shared_ptr<std::atomic<bool>> gWxBusLive;

}  // namespace

bool StartWxSuiteBus(const std::string& programName, BusMessageHandler onMessage, BusRequestHandler onRequest,
                     int requestWaitMs) {
  SuiteBus& bus = TheSuiteBus();
  if (bus.IsRunning()) return false;
  auto live = std::make_shared<std::atomic<bool>>(true);

  bus.SetMessageHandler([live, onMessage](const BusMessage& message) {
    if (!onMessage || !*live || !wxTheApp) return;
    wxTheApp->CallAfter([live, onMessage, message] {
      if (*live) onMessage(message);
    });
  });

  bus.SetRequestHandler([live, onRequest, requestWaitMs](const BusMessage& message) -> std::optional<std::string> {
    if (!onRequest || !*live || !wxTheApp) return std::nullopt;
    auto promise = std::make_shared<std::promise<std::optional<std::string>>>();
    std::future<std::optional<std::string>> answer = promise->get_future();
    wxTheApp->CallAfter([live, onRequest, message, promise] {
      std::optional<std::string> result;
      if (*live) {
        try {
          result = onRequest(message);
        } catch (...) {
          result.reset();
        }
      }
      promise->set_value(std::move(result));
    });
    // The GUI thread may be busy (a long load, a modal box): the listener
    // gives up after the wait, so other programs are never held for long.
    if (answer.wait_for(std::chrono::milliseconds(requestWaitMs)) != std::future_status::ready) return std::nullopt;
    try {
      return answer.get();
    } catch (...) {  // the queued call was dropped with the event loop
      return std::nullopt;
    }
  });

  if (!bus.Start(programName)) {
    bus.SetMessageHandler({});
    bus.SetRequestHandler({});
    return false;
  }
  gWxBusLive = live;
  return true;
}

void StopWxSuiteBus() {
  if (gWxBusLive) *gWxBusLive = false;
  gWxBusLive.reset();
  SuiteBus& bus = TheSuiteBus();
  bus.Stop();
  bus.SetMessageHandler({});
  bus.SetRequestHandler({});
}

}  // namespace qv
