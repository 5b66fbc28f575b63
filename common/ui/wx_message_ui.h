// The wx implementation of the message-box interface, installed by every program.
#pragma once

#include "common/message_box.h"

namespace qv {

class WxMessageUi : public MessageUi {
 public:
  BoxAnswer Show(const BoxRequest& request) override;
  void RequestQuit(int exitCode) override;
};

// Installs a WxMessageUi for the rest of the program's life.
void InstallWxMessageUi();

}  // namespace qv
