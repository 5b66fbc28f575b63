// The message boxes shown while a file is read, kept for the reader's result.
//
// The boxes still appear when they are raised, in the order the user has
// always seen them (questions included); the log only keeps their texts.
#pragma once

#include <string>
#include <vector>

#include "common/message_box.h"

namespace qv::viewer {

// For its lifetime every box goes through it to the message ui that was
// installed before; nested logs all see the boxes of the inner ones.
class ReadMessageLog : public MessageUi {
 public:
  ReadMessageLog();
  ~ReadMessageLog() override;
  ReadMessageLog(const ReadMessageLog&) = delete;
  ReadMessageLog& operator=(const ReadMessageLog&) = delete;

  BoxAnswer Show(const BoxRequest& request) override;
  void RequestQuit(int exitCode) override;

  // The texts of the boxes shown so far.
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  MessageUi* previous_;
  std::vector<std::string> texts_;
};

}  // namespace qv::viewer
