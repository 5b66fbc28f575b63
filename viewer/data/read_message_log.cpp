#include "viewer/data/read_message_log.h"

namespace qv::viewer {

namespace {

// The ui installed before the log: a null one stands for the batch default,
// which is only reached with nothing installed.
template <typename Call>
auto WithPrevious(MessageUi* previous, ReadMessageLog* log, Call call) {
  if (previous) return call(*previous);
  SetMessageUi(nullptr);
  auto result = call(CurrentMessageUi());
  SetMessageUi(log);
  return result;
}

}  // namespace

ReadMessageLog::ReadMessageLog() : previous_(SetMessageUi(this)) {}

ReadMessageLog::~ReadMessageLog() { SetMessageUi(previous_); }

BoxAnswer ReadMessageLog::Show(const BoxRequest& request) {
  texts_.push_back(request.text);
  return WithPrevious(previous_, this, [&](MessageUi& ui) { return ui.Show(request); });
}

void ReadMessageLog::RequestQuit(int exitCode) {
  WithPrevious(previous_, this, [&](MessageUi& ui) {
    ui.RequestQuit(exitCode);
    return 0;
  });
}

}  // namespace qv::viewer
