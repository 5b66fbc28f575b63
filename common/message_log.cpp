#include "common/message_log.h"

#include <utility>

namespace qv {

ScopedMessageLog::ScopedMessageLog(LogDelivery delivery)
    : target_(&CurrentMessageUi()), previous_(SetMessageUi(this)), delivery_(delivery) {}

ScopedMessageLog::~ScopedMessageLog() {
  Deliver();
  SetMessageUi(previous_);
}

void ScopedMessageLog::Deliver() {
  // A copy: a box that runs an event loop may see another asked meanwhile.
  while (delivered_ < shown_.size()) {
    const BoxRequest next = shown_[delivered_++];
    target_->Show(next);
  }
}

BoxAnswer ScopedMessageLog::Show(const BoxRequest& request) {
  shown_.push_back(request);
  if (delivery_ == LogDelivery::kAfterwards && request.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  // The boxes held back come first; this one's answer is the caller's.
  while (delivered_ + 1 < shown_.size()) {
    const BoxRequest next = shown_[delivered_++];
    target_->Show(next);
  }
  ++delivered_;
  return target_->Show(request);
}

void ScopedMessageLog::RequestQuit(int exitCode) {
  Deliver();
  target_->RequestQuit(exitCode);
}

std::vector<BoxRequest> ScopedMessageLog::Take() {
  Deliver();
  delivered_ = 0;
  return std::exchange(shown_, {});
}

std::vector<std::string> ScopedMessageLog::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(shown_.size());
  for (const BoxRequest& request : shown_) texts.push_back(request.text);
  return texts;
}

}  // namespace qv
