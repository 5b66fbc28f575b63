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

class ScopedMessageLog : public MessageUi {
 public:
  ScopedMessageLog();
  ~ScopedMessageLog() override;
  ScopedMessageLog(const ScopedMessageLog&) = delete;
  ScopedMessageLog& operator=(const ScopedMessageLog&) = delete;

  BoxAnswer Show(const BoxRequest& request) override;
  void RequestQuit(int exitCode) override;

  // The boxes shown so far, in order; Take hands them over and starts again.
  const std::vector<BoxRequest>& Shown() const { return shown_; }
  std::vector<BoxRequest> Take();
  // The texts of the boxes shown so far, in order.
  std::vector<std::string> Texts() const;

 private:
  MessageUi* target_;    // where the boxes go: the one installed before
  MessageUi* previous_;  // what SetMessageUi gave back, put back at the end
  std::vector<BoxRequest> shown_;
};

}  // namespace qv
