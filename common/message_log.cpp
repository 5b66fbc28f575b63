#include "common/message_log.h"

#include <utility>

namespace qv {

ScopedMessageLog::ScopedMessageLog() : target_(&CurrentMessageUi()), previous_(SetMessageUi(this)) {}

ScopedMessageLog::~ScopedMessageLog() { SetMessageUi(previous_); }

BoxAnswer ScopedMessageLog::Show(const BoxRequest& request) {
  shown_.push_back(request);
  return target_->Show(request);
}

void ScopedMessageLog::RequestQuit(int exitCode) { target_->RequestQuit(exitCode); }

std::vector<BoxRequest> ScopedMessageLog::Take() { return std::exchange(shown_, {}); }

}  // namespace qv
