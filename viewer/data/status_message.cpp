/*
 * Every message is formatted into one shared text, which is then handed to the installed ui, if
 * there is one. The shown flag and the count live in the viewer's data state and change without a
 * ui too, so callers pair showing and releasing the same way with or without a display.
 */
#include "viewer/data/status_message.h"

#include <cstdarg>

#include "common/message_box.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {
namespace {

StatusMessageUi* gStatusUi = nullptr;

void FormatText(const char* format, std::va_list args) {
  Data().gStatusText = FormatMessageV(kStatusTextSize, format, args);
}

void CreateWindow(int width, int height) {
  if (gStatusUi) gStatusUi->Create(width, height, Data().gStatusText);
  Data().gStatusShown = true;
}

}  // namespace

StatusMessageUi* SetStatusMessageUi(StatusMessageUi* ui) {
  StatusMessageUi* old = gStatusUi;
  gStatusUi = ui;
  return old;
}

void ResetStatusMessageState() {
  Data().gStatusShown = false;
  Data().gStatusCount = 0;
  Data().gStatusText.clear();
}

void ShowStatusMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatText(format, args);
  va_end(args);
  if (Data().gStatusShown) {
    if (gStatusUi) gStatusUi->Repaint(Data().gStatusText);
    ++Data().gStatusCount;
    return;
  }
  CreateWindow(kStatusDefaultWidth, kStatusDefaultHeight);
  Data().gStatusCount = 1;
}

// A shown window is closed and made anew in the new size, but its references stay: a count of 2
// becomes 3. With none shown the count starts again at 1.
void ShowStatusMessageSized(int width, int height, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatText(format, args);
  va_end(args);
  if (Data().gStatusShown) {
    if (gStatusUi) gStatusUi->Close();
    Data().gStatusShown = false;
  } else {
    Data().gStatusCount = 0;
  }
  CreateWindow(width > 0 ? width : kStatusDefaultWidth, height > 0 ? height : kStatusDefaultHeight);
  ++Data().gStatusCount;
}

// Takes no reference, so it needs no release; the text is stored even when no window shows it.
int UpdateStatusText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatText(format, args);
  va_end(args);
  if (!Data().gStatusShown) return 0;
  if (gStatusUi) gStatusUi->Repaint(Data().gStatusText);
  return 1;
}

void CloseStatusWindow() {
  if (Data().gStatusShown && gStatusUi) gStatusUi->Close();
  Data().gStatusShown = false;
  Data().gStatusCount = 0;
}

void ReleaseStatusMessage() {
  // Holds the count before the decrement: from 2 the window stays with 1 left, from 1 it closes. A
  // release too many also ends in the close, which sets the count back from -1 to 0.
  int before = Data().gStatusCount--;
  if (before <= 1) CloseStatusWindow();
}

bool StatusWindowShown() { return Data().gStatusShown; }
int StatusMessageCount() { return Data().gStatusCount; }
const std::string& StatusMessageText() { return Data().gStatusText; }

}  // namespace qv::viewer
