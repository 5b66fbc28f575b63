/*
 * Turns a program's messages into box requests, passes them to whichever MessageUi is installed,
 * and turns the answers into the integers callers test. MessageBoxes picks the caption, icon and
 * buttons, looks up the current implementation on each call, and maps the answer through
 * OkBoxResult or QuestionResult. The installed pointer is shared by the whole process, so a change
 * made by SetMessageUi reaches every MessageBoxes object from its next box on. FormatMessage
 * prepares bounded text beforehand and shows nothing itself.
 */
#include "common/message_box.h"

#include "common/c_locale.h"
#include "common/utf8_text.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace qv {
namespace {

// Answers without waiting, so a batch run goes on past every question as if Yes or OK had been
// chosen. Its RequestQuit does nothing: after a fatal box the caller simply carries on.
class BatchMessageUi : public MessageUi {
 public:
  BoxAnswer Show(const BoxRequest& request) override {
    std::cerr << request.caption << ": " << request.text << "\n";
    switch (request.buttons) {
      case BoxButtons::YesNo:
      case BoxButtons::YesNoCancel:
        return BoxAnswer::Yes;
      default:
        return BoxAnswer::Ok;
    }
  }
  void RequestQuit(int) override {}
};

BatchMessageUi gBatchUi;
MessageUi* gCurrentUi = nullptr;

}  // namespace

MessageUi& CurrentMessageUi() { return gCurrentUi ? *gCurrentUi : gBatchUi; }

MessageUi* SetMessageUi(MessageUi* ui) {
  // The old pointer is null while the batch default is in use, and passing that null back restores
  // the default, so nested installations can be undone in reverse order.
  MessageUi* old = gCurrentUi;
  gCurrentUi = ui;
  return old;
}

BoxAnswer ScriptedMessageUi::Show(const BoxRequest& request) {
  shown_.push_back(request);
  if (!answers_.empty()) {
    // A queued answer is returned as it is, with no check against request.buttons, so a test can
    // feed Closed or Cancel to any box.
    BoxAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  switch (request.buttons) {
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel:
      return BoxAnswer::Yes;
    default:
      return BoxAnswer::Ok;
  }
}

void ScriptedMessageUi::RequestQuit(int exitCode) { quitCode_ = exitCode; }

void ScriptedMessageUi::Clear() {
  answers_.clear();
  shown_.clear();
  quitCode_ = -1;
}

CaptionSet SchematicCaptions() {
  // The values fill CaptionSet by position: info, warning, error, fatal, system.
  return {"Quorvane Schematic", "Quorvane Schematic - Warning", "Quorvane Schematic - Error",
          "Quorvane Schematic - Fatal Error", "Quorvane Schematic - System Error"};
}

CaptionSet ViewerCaptions() {
  return {"Orlenta", "Orlenta - Warning", "Orlenta - Error", "Orlenta - Fatal Error",
          "Orlenta - System Error"};
}

CaptionSet TextEditorCaptions() {
  // The editor has no warning or system caption of its own.
  return {"Quorvane Editor", "Quorvane Editor", "Quorvane Editor - Error",
          "Quorvane Editor - Fatal Error", "Quorvane Editor - Error"};
}

CaptionSet ModelDatabaseCaptions() {
  return {"Model Database", "Model Database - Warning", "Model Database - Error",
          "Model Database - Fatal Error", "Model Database - Error"};
}

CaptionSet LauncherCaptions() {
  return {"Quorvane", "Warning Quorvane", "Error Quorvane", "Fatal Error Quorvane",
          "Quorvane - System Error"};
}

std::string FormatMessageV(std::size_t capacity, const char* fmt, std::va_list args) {
  if (capacity == 0) return std::string();
  // One byte more than the room shows whether the cut falls inside a letter.
  std::string out(capacity + 1, '\0');
  int n;
  {
    CLocaleScope c;
    n = std::vsnprintf(out.data(), capacity + 1, fmt ? fmt : "", args);
  }
  if (n < 0) return std::string();
  // vsnprintf returns the length the whole text would need, so n can exceed the buffer: with
  // capacity 1024 and n 3000, out keeps 1024 bytes, and the cut below brings it to 1023 at most.
  out.resize(std::min(static_cast<std::size_t>(n), capacity));
  // A message longer than its room is cut, never inside a letter.
  CutAtCharacter(&out, capacity - 1);
  return out;
}

std::string FormatMessage(std::size_t capacity, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string s = FormatMessageV(capacity, fmt, args);
  va_end(args);
  return s;
}

int QuestionResult(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::Ok:
    case BoxAnswer::Yes:
      return 1;
    case BoxAnswer::No:
      return 0;
    default:
      // Cancel and Closed both end here, so a dismissed question is not taken for No.
      return -1;
  }
}

namespace {

// The value MessageBoxA would have returned for an OK box.
int OkBoxResult(BoxAnswer a) { return a == BoxAnswer::Closed ? 0 : 1; }

BoxButtons QuestionButtons(int kind, bool knowsKind10) {
  if (kind == 0) return BoxButtons::YesNo;
  if (kind == 2) return BoxButtons::YesNoCancel;
  if (kind == 10 && knowsKind10) return BoxButtons::YesNo;
  return BoxButtons::OkCancel;
}

}  // namespace

int MessageBoxes::Info(const std::string& text) const {
  return OkBoxResult(CurrentMessageUi().Show({captions_.info, text, BoxIcon::Information, BoxButtons::Ok, false}));
}

int MessageBoxes::Warning(const std::string& text) const {
  return OkBoxResult(
      CurrentMessageUi().Show({captions_.warning, text, BoxIcon::Information, BoxButtons::Ok, false}));
}

int MessageBoxes::Error(int fatalCode, const std::string& text) const {
  MessageUi& ui = CurrentMessageUi();
  if (fatalCode == 0) {
    return OkBoxResult(ui.Show({captions_.error, text, BoxIcon::Warning, BoxButtons::Ok, false}));
  }
  ui.Show({captions_.fatal, text, BoxIcon::Error, BoxButtons::Ok, false});
  // The quit is requested only once the box has been answered. The result is then 0 whatever the
  // answer, while a box with code 0 gives 1 unless it was closed.
  ui.RequestQuit(fatalCode);
  return 0;
}

int MessageBoxes::DialogFailed() const {
  return OkBoxResult(CurrentMessageUi().Show(
      {captions_.system, "Unable to display dialog", BoxIcon::Warning, BoxButtons::Ok, false}));
}

int MessageBoxes::AskQuestion(int kind, const std::string& text) const {
  BoxIcon icon = kind == 10 ? BoxIcon::Information : BoxIcon::Question;
  return QuestionResult(
      CurrentMessageUi().Show({captions_.info, text, icon, QuestionButtons(kind, true), true}));
}

int MessageBoxes::AskWarning(int kind, const std::string& text) const {
  return QuestionResult(CurrentMessageUi().Show(
      {captions_.warning, text, BoxIcon::Question, QuestionButtons(kind, false), true}));
}

}  // namespace qv
