// The choice box in wx: a message box whose buttons the caller names.
#pragma once

#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

class WxChoiceUi : public ChoiceUi {
 public:
  int Show(const ChoiceRequest& request) override;
};

// Installs a WxChoiceUi for the rest of the program's life.
void InstallWxChoiceUi();

}  // namespace qv::docbrowser
