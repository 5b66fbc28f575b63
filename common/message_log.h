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
  // As kAfterwards, but the log shows no plain box itself: TakeLogged hands
  // them to the caller, who shows them once it has put the operation's
  // result in place (a question still shows the boxes before it first;
  // those come back marked as shown). Boxes never taken are shown at the
  // log's end, so none is lost.
  kByCaller,
};

// A box the log kept, with the code it reports where the one who asked
// for it noted one (NoteCode), and whether the user has seen it already.
struct LoggedBox {
  BoxRequest request;
  int code = 0;
  bool shown = false;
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
  // The boxes asked for so far with their codes, in order, handed over
  // without showing any; the log starts again.
  std::vector<LoggedBox> TakeLogged();

  // A message that reaches the user as a plain box would, kept with its
  // code, without anyone asking for a box: whoever keeps the log shows it
  // (with kAtOnce the log shows it now).
  void Keep(const BoxRequest& request, int code);

  // The box just asked for reports this code (a read's error or warning
  // code): kept with it by the innermost live log, if any.
  static void NoteCode(int code);

 private:
  // Shows the boxes held back so far.
  void Deliver();

  MessageUi* target_;    // where the boxes go: the one installed before
  MessageUi* previous_;  // what SetMessageUi gave back, put back at the end
  LogDelivery delivery_;
  std::vector<BoxRequest> shown_;
  std::vector<int> codes_;     // one per box of shown_
  std::size_t delivered_ = 0;  // how many of shown_ reached target_
  ScopedMessageLog* outer_;    // the log that was innermost before this one
};

}  // namespace qv
