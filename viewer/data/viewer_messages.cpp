/*
 * Turns printf-style arguments into a finished string, then shows it through the shared box family
 * or, for questions, directly through the current MessageUi.
 */
#include "viewer/data/viewer_messages.h"

#include <cstdarg>

namespace qv::viewer {
namespace {

// Uses up args, so a caller needing the text again must keep the string.
std::string Format(const char* format, std::va_list args) {
  return FormatMessageV(kMessageBufferSize, format, args);
}

}  // namespace

const MessageBoxes& ViewerBoxes() {
  // Built on the first call and shared by later ones.
  static const MessageBoxes boxes(ViewerCaptions());
  return boxes;
}

// Pass paths and other data through "%s"; a % inside format itself is read as a conversion.
int InfoBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  return ViewerBoxes().Info(text);
}

int WarningBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  return ViewerBoxes().Warning(text);
}

int ErrorBox(int fatalCode, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  // The string owns its characters, so args can end before the box opens.
  std::string text = Format(format, args);
  va_end(args);
  return ViewerBoxes().Error(fatalCode, text);
}

int ShowDialogFailedBox() { return ViewerBoxes().DialogFailed(); }

int AskQuestionBox(int kind, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  // The viewer knows only three button sets, and its questions have no owner.
  BoxButtons buttons = kind == 0 ? BoxButtons::YesNo : kind == 2 ? BoxButtons::YesNoCancel : BoxButtons::OkCancel;
  // Questions carry the info caption; QuestionResult maps the button to the return value.
  BoxRequest request{ViewerCaptions().info, text, BoxIcon::Question, buttons, false};
  return QuestionResult(CurrentMessageUi().Show(request));
}

}  // namespace qv::viewer
