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

std::vector<std::string> ScopedMessageLog::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(shown_.size());
  for (const BoxRequest& request : shown_) texts.push_back(request.text);
  return texts;
}

}  // namespace qv
