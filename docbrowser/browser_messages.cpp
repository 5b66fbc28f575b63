/*
 * Puts the application title on the toolkit's standard boxes and passes choice boxes to a
 * replaceable implementation held in one file-wide pointer.
 */
#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

const char* const kAppTitle = "Quorvane File Browser";

namespace {

class DefaultChoiceUi : public ChoiceUi {
 public:
  int Show(const ChoiceRequest& request) override { return request.defaultButton; }
};

DefaultChoiceUi gDefaultChoiceUi;
ChoiceUi* gChoiceUi = nullptr;

}  // namespace

BoxAnswer BrowserMessage(const std::string& text, BoxIcon icon, BoxButtons buttons) {
  BoxRequest request;
  request.caption = kAppTitle;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  request.ownedByMainWindow = true;
  return CurrentMessageUi().Show(request);
}

// Returns the pointer held before, null while the default is in force, so that a caller can put it
// back later.
ChoiceUi* SetChoiceUi(ChoiceUi* ui) {
  ChoiceUi* old = gChoiceUi;
  gChoiceUi = ui;
  return old;
}

int ChoiceBox(const ChoiceRequest& request) {
  return (gChoiceUi ? *gChoiceUi : static_cast<ChoiceUi&>(gDefaultChoiceUi)).Show(request);
}

}  // namespace qv::docbrowser
