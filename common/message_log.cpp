/*
 * Puts a log in front of the current message UI, with nested logs linked through a thread-local
 * pointer. Requests and codes go into two parallel vectors, and delivered_ splits them into boxes
 * passed on and boxes still waiting. Logs must end in the reverse order of their creation, because
 * the destructor puts back the UI and the innermost log found at the start.
 */
#include "common/message_log.h"

#include <utility>

namespace qv {

namespace {
thread_local ScopedMessageLog* gInnermostLog = nullptr;
}  // namespace

// Members initialise in the order they are declared, so target_ takes the current UI before
// SetMessageUi installs this log; the other way round the log would forward to itself.
ScopedMessageLog::ScopedMessageLog(LogDelivery delivery)
    : target_(&CurrentMessageUi()), previous_(SetMessageUi(this)), delivery_(delivery), outer_(gInnermostLog) {
  gInnermostLog = this;
}

ScopedMessageLog::~ScopedMessageLog() {
  Deliver();
  SetMessageUi(previous_);
  gInnermostLog = outer_;
}

void ScopedMessageLog::NoteCode(int code) {
  if (gInnermostLog && !gInnermostLog->codes_.empty()) gInnermostLog->codes_.back() = code;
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
  codes_.push_back(0);
  if (delivery_ != LogDelivery::kAtOnce && request.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
  // The boxes held back come first; this one's answer is the caller's.
  while (delivered_ + 1 < shown_.size()) {
    const BoxRequest next = shown_[delivered_++];
    target_->Show(next);
  }
  // Counted before the call, so a box asked for while this one is open does not send it again.
  ++delivered_;
  return target_->Show(request);
}

void ScopedMessageLog::Keep(const BoxRequest& request, int code) {
  shown_.push_back(request);
  codes_.push_back(code);
  if (delivery_ == LogDelivery::kAtOnce) Deliver();
}

void ScopedMessageLog::RequestQuit(int exitCode) {
  Deliver();
  target_->RequestQuit(exitCode);
}

std::vector<BoxRequest> ScopedMessageLog::Take() {
  Deliver();
  delivered_ = 0;
  codes_.clear();
  return std::exchange(shown_, {});
}

std::vector<LoggedBox> ScopedMessageLog::TakeLogged() {
  std::vector<LoggedBox> logged;
  logged.reserve(shown_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) logged.push_back({std::move(shown_[i]), codes_[i], i < delivered_});
  shown_.clear();
  codes_.clear();
  delivered_ = 0;
  return logged;
}

std::vector<std::string> ScopedMessageLog::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(shown_.size());
  for (const BoxRequest& request : shown_) texts.push_back(request.text);
  return texts;
}

}  // namespace qv
