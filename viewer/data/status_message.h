// The viewer's progress window (STATUS_MESSAGE_CHILD): a small grey box over
// the main window that shows what a long load or computation is doing.
//
// Nested operations share one window through a reference count: each
// ShowStatusMessage either creates the window or updates its text, and each
// ReleaseStatusMessage gives one reference back; the last one closes it.
// The window itself lives behind StatusMessageUi, so logic and tests run
// without a display.
#pragma once

#include <string>

namespace qv::viewer {

// Size of the progress text buffer: a text holds at most 259 characters.
constexpr int kStatusTextSize = 260;
constexpr int kStatusDefaultWidth = 250;
constexpr int kStatusDefaultHeight = 90;

class StatusMessageUi {
 public:
  virtual ~StatusMessageUi() = default;
  // Creates and shows the window (width x height at 100,100 of the main
  // window) with the text, painted before the call returns.
  virtual void Create(int width, int height, const std::string& text) = 0;
  // Paints a new text into the existing window at once, even while the
  // caller keeps the event loop busy.
  virtual void Repaint(const std::string& text) = 0;
  virtual void Close() = 0;
};

// Installs ui (not owned; null: no window is ever shown, the count is still
// kept). Returns the old one.
StatusMessageUi* SetStatusMessageUi(StatusMessageUi* ui);

// Forgets any window and sets the count to 0 (start-up, and test fixtures).
void ResetStatusMessageState();

void ShowStatusMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ShowStatusMessageSized(int width, int height, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// 0 when there is no window (nothing is shown), else 1.
int UpdateStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CloseStatusWindow();
void ReleaseStatusMessage();

// State, for the window and for tests.
bool StatusWindowShown();
int StatusMessageCount();
const std::string& StatusMessageText();

}  // namespace qv::viewer
