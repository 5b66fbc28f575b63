/*
 * Turns printf-style calls into text of bounded length and shows it through one shared set of
 * message boxes. Every public function collects its own argument list, passes it to Format, ends
 * the list, and only then opens the box.
 */
#include "texteditor/editor_messages.h"

#include <cstdarg>

#include "common/message_box.h"

namespace qv::texteditor {

namespace {

// The size includes the terminating null, which leaves the 255 characters of text.
constexpr std::size_t kEditorMessageSize = 256;

// Built when the first box is shown; later calls reuse the same object, so the captions are fixed
// from then on.
const MessageBoxes& Boxes() {
  static const MessageBoxes boxes = [] {
    CaptionSet captions = TextEditorCaptions();
    // The run question of the engine choice has always carried this caption.
    captions.warning = "Quorvane Schematic - Warning";
    return MessageBoxes(captions);
  }();
  return boxes;
}

std::string Format(const char* format, std::va_list args) {
  return FormatMessageV(kEditorMessageSize, format, args);
}

}  // namespace

void ErrorBox(int code, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  Boxes().Error(code, text);
}

int InfoBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  return Boxes().Info(text);
}

int AskQuestionBox(int kind, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  return Boxes().AskQuestion(kind, text);
}

int AskWarningBox(int kind, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = Format(format, args);
  va_end(args);
  return Boxes().AskWarning(kind, text);
}

}  // namespace qv::texteditor
