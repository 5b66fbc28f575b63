// Message boxes and questions of every program of the suite.
//
// Logic never talks to a toolkit: it hands a BoxRequest to the installed
// MessageUi. Programs install the wx implementation (common/ui); tests and
// batch tools install a ScriptedMessageUi that records every box and answers
// from a queue. Each program has its own caption set; the printf-style entry
// points of a program (InfoBox, ErrorBox, ...) are thin wrappers over
// MessageBoxes, which applies that program's captions and result rules.
#pragma once

#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

namespace qv {

enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
// What the user did. Closed covers the window's close box and a box that
// could not be shown.
enum class BoxAnswer { Ok, Cancel, Yes, No, Closed };

struct BoxRequest {
  std::string caption;
  std::string text;
  BoxIcon icon = BoxIcon::None;
  BoxButtons buttons = BoxButtons::Ok;
  bool ownedByMainWindow = false;  // question boxes are modal to the main window
};

class MessageUi {
 public:
  virtual ~MessageUi() = default;
  virtual BoxAnswer Show(const BoxRequest& request) = 0;
  // Ask the program to leave its event loop with this exit code once control
  // is back there (the Windows PostQuitMessage rule): the caller carries on.
  virtual void RequestQuit(int exitCode) = 0;
};

// The installed implementation; before any is installed a batch one is used
// that prints each box to stderr and answers with its default button.
MessageUi& CurrentMessageUi();
// Installs ui (not owned; null restores the batch default). Returns the old one.
MessageUi* SetMessageUi(MessageUi* ui);

// Records every box and answers from a queue; when the queue is empty it
// answers Ok for OK boxes and the default button (Yes, or Ok) for questions.
class ScriptedMessageUi : public MessageUi {
 public:
  BoxAnswer Show(const BoxRequest& request) override;
  void RequestQuit(int exitCode) override;

  void QueueAnswer(BoxAnswer answer) { answers_.push_back(answer); }
  const std::vector<BoxRequest>& Shown() const { return shown_; }
  std::string LastText() const { return shown_.empty() ? std::string() : shown_.back().text; }
  int QuitCode() const { return quitCode_; }  // -1 while no quit was asked for
  void Clear();

 private:
  std::deque<BoxAnswer> answers_;
  std::vector<BoxRequest> shown_;
  int quitCode_ = -1;
};

// Installs a ScriptedMessageUi for the lifetime of a test scope.
class ScopedScriptedMessages {
 public:
  ScopedScriptedMessages() : previous_(SetMessageUi(&ui_)) {}
  ~ScopedScriptedMessages() { SetMessageUi(previous_); }
  ScriptedMessageUi* operator->() { return &ui_; }
  ScriptedMessageUi& ui() { return ui_; }

 private:
  ScriptedMessageUi ui_;
  MessageUi* previous_;
};

// Captions of one program.
struct CaptionSet {
  std::string info;      // InfoBox and AskQuestionBox
  std::string warning;   // WarningBox and AskWarningBox
  std::string error;     // ErrorBox, fatal code 0
  std::string fatal;     // ErrorBox, fatal code not 0
  std::string system;    // ShowDialogFailedBox
};

CaptionSet SchematicCaptions();      // "Quorvane Schematic", " - Warning", ...
CaptionSet ViewerCaptions();         // "Orlenta", ...
CaptionSet TextEditorCaptions();     // "Quorvane Editor", ...
CaptionSet ModelDatabaseCaptions();  // "Model Database", "Model Database - Error", ...
CaptionSet LauncherCaptions();       // "Quorvane", "Error Quorvane", ...

// Size of the one shared message buffer: a box text holds at most
// kMessageBufferSize - 1 characters; longer texts are cut.
constexpr std::size_t kMessageBufferSize = 1024;

// printf into a text of at most capacity-1 characters, in the C locale's
// number format whatever the user's locale is.
std::string FormatMessageV(std::size_t capacity, const char* fmt, std::va_list args);
std::string FormatMessage(std::size_t capacity, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

// Question results of every program: 1 for OK or Yes, 0 for No, -1 else.
int QuestionResult(BoxAnswer answer);

// The box family of one program over the installed MessageUi. The texts are
// already formatted; results follow the Windows conventions the callers test
// (1 for OK, questions 1 / 0 / -1).
class MessageBoxes {
 public:
  explicit MessageBoxes(CaptionSet captions) : captions_(std::move(captions)) {}

  int Info(const std::string& text) const;
  int Warning(const std::string& text) const;
  // A non-zero fatal code shows the fatal box, asks the program to quit with
  // that code, and returns 0; the caller carries on.
  int Error(int fatalCode, const std::string& text) const;
  int DialogFailed() const;  // "Unable to display dialog"
  // Kinds: 0 Yes/No, 2 Yes/No/Cancel, 10 Yes/No with the information icon
  // (questions only: AskWarning shows OK/Cancel for it), any other OK/Cancel.
  int AskQuestion(int kind, const std::string& text) const;
  int AskWarning(int kind, const std::string& text) const;

  const CaptionSet& captions() const { return captions_; }

 private:
  CaptionSet captions_;
};

}  // namespace qv
