/*
 * Turns printf-style arguments into text and passes it to the suite's message layer, through one
 * shared set of captioned boxes or, for a box with its own caption, directly.
 */
#include "launcher/launcher_messages.h"

#include <cstdarg>

#include "common/message_box.h"

namespace qv::launcher {

namespace {

constexpr std::size_t kLauncherMessageSize = 512;

// Made when the first box is needed, so the captions are set up once and then shared.
const MessageBoxes& Boxes() {
  static const MessageBoxes boxes(LauncherCaptions());
  return boxes;
}

}  // namespace

void ErrorBox(int code, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatMessageV(kLauncherMessageSize, format, args);
  // The text is complete here, so the argument list is closed before the box is shown.
  va_end(args);
  Boxes().Error(code, text);
}

int WarningBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatMessageV(kLauncherMessageSize, format, args);
  va_end(args);
  return Boxes().Warning(text);
}

int InfoBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatMessageV(kLauncherMessageSize, format, args);
  va_end(args);
  return Boxes().Info(text);
}

int ShowDialogFailedBox() { return Boxes().DialogFailed(); }

// Goes around Boxes(), whose captions are fixed, and takes no exit code.
void CaptionedErrorBox(const char* caption, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatMessageV(kLauncherMessageSize, format, args);
  va_end(args);
  CurrentMessageUi().Show({caption, text, BoxIcon::Error, BoxButtons::Ok, false});
}

}  // namespace qv::launcher
