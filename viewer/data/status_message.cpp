#include "viewer/data/status_message.h"

#include <cstdarg>

#include "common/message_box.h"

namespace qv::viewer {
namespace {

StatusMessageUi* gStatusUi = nullptr;
bool gStatusShown = false;
int gStatusCount = 0;
std::string gStatusText;

void FormatText(const char* format, std::va_list args) {
  gStatusText = FormatMessageV(kStatusTextSize, format, args);
}

void CreateWindow(int width, int height) {
  if (gStatusUi) gStatusUi->Create(width, height, gStatusText);
  gStatusShown = true;
}

}  // namespace

StatusMessageUi* SetStatusMessageUi(StatusMessageUi* ui) {
  StatusMessageUi* old = gStatusUi;
  gStatusUi = ui;
  return old;
}

void ResetStatusMessageState() {
  gStatusShown = false;
  gStatusCount = 0;
  gStatusText.clear();
}

void ShowStatusMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatText(format, args);
  va_end(args);
  if (gStatusShown) {
    if (gStatusUi) gStatusUi->Repaint(gStatusText);
    ++gStatusCount;
    return;
  }
  CreateWindow(kStatusDefaultWidth, kStatusDefaultHeight);
  gStatusCount = 1;
}

void ShowStatusMessageSized(int width, int height, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatText(format, args);
  va_end(args);
  if (gStatusShown) {
    if (gStatusUi) gStatusUi->Close();
    gStatusShown = false;
  } else {
    gStatusCount = 0;
  }
  CreateWindow(width > 0 ? width : kStatusDefaultWidth, height > 0 ? height : kStatusDefaultHeight);
  ++gStatusCount;
}

int UpdateStatusText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatText(format, args);
  va_end(args);
  if (!gStatusShown) return 0;
  if (gStatusUi) gStatusUi->Repaint(gStatusText);
  return 1;
}

void CloseStatusWindow() {
  if (gStatusShown && gStatusUi) gStatusUi->Close();
  gStatusShown = false;
  gStatusCount = 0;
}

void ReleaseStatusMessage() {
  int before = gStatusCount--;
  if (before <= 1) CloseStatusWindow();
}

bool StatusWindowShown() { return gStatusShown; }
int StatusMessageCount() { return gStatusCount; }
const std::string& StatusMessageText() { return gStatusText; }

}  // namespace qv::viewer
