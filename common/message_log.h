// The boxes an operation showed, for its result.
//
// While a ScopedMessageLog lives it stands in front of the installed
// MessageUi: every box goes on to that one unchanged and at the same moment
// (the user sees and answers the same boxes in the same order), and a copy
// of each request is kept, so that a reader or a compile can give back the
// messages it produced along with its result.
#pragma once

#include <string>
#include <vector>

#include "common/message_box.h"

namespace qv {

// When the boxes reach the user.
enum class LogDelivery {
  kAtOnce,  // each box as it is asked for
  // Plain boxes (OK only) wait until the operation is over (Take, or the
  // log's end): a reader shows no box while it holds its file and a
  // half-built document. A question, or a request to quit, first shows the
  // boxes waiting, so the user sees every box in the order asked.
  kAfterwards,
};

class ScopedMessageLog : public MessageUi {
 public:
  explicit ScopedMessageLog(LogDelivery delivery = LogDelivery::kAtOnce);
  ~ScopedMessageLog() override;
  ScopedMessageLog(const ScopedMessageLog&) = delete;
  ScopedMessageLog& operator=(const ScopedMessageLog&) = delete;

  BoxAnswer Show(const BoxRequest& request) override;
  void RequestQuit(int exitCode) override;

  // The boxes asked for so far, in order; Take shows those still waiting,
  // hands them all over and starts again.
  const std::vector<BoxRequest>& Shown() const { return shown_; }
  std::vector<BoxRequest> Take();
  // The texts of the boxes shown so far, in order.
  std::vector<std::string> Texts() const;

 private:
  // Shows the boxes held back so far.
  void Deliver();

  MessageUi* target_;    // where the boxes go: the one installed before
  MessageUi* previous_;  // what SetMessageUi gave back, put back at the end
  LogDelivery delivery_;
  std::vector<BoxRequest> shown_;
  std::size_t delivered_ = 0;  // how many of shown_ reached target_
};

}  // namespace qv
