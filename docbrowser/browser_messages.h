// The document browser's message boxes: the toolkit's standard boxes with the
// application's title as caption, and the choice box whose buttons the
// caller names.
#pragma once

#include <string>
#include <vector>

#include "common/message_box.h"

namespace qv::docbrowser {

using qv::BoxAnswer;
using qv::BoxButtons;
using qv::BoxIcon;

// "Quorvane File Browser": the application title, caption of every box.
extern const char* const kAppTitle;

// A box with the application title; owned by the main window.
BoxAnswer BrowserMessage(const std::string& text, BoxIcon icon = BoxIcon::None,
                         BoxButtons buttons = BoxButtons::Ok);

// A message box with buttons of the caller's choosing.
struct ChoiceRequest {
  std::string caption;
  std::string text;
  std::vector<std::string> buttons;
  BoxIcon icon = BoxIcon::None;
  int defaultButton = 0;
  int cancelButton = -1;  // -1: Esc and the close box do nothing
};

class ChoiceUi {
 public:
  virtual ~ChoiceUi() = default;
  // The 0-based position of the button pressed, or the Cancel position.
  virtual int Show(const ChoiceRequest& request) = 0;
};

// Installs the implementation (not owned; null restores the default, which
// answers with the default button).
ChoiceUi* SetChoiceUi(ChoiceUi* ui);
int ChoiceBox(const ChoiceRequest& request);

}  // namespace qv::docbrowser
