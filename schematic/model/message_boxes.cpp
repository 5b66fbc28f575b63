/*
 * Turns printf-style calls into message boxes. Each variadic wrapper formats its arguments into a
 * string, then passes it to one shared box object that knows the editor's captions and maps the
 * answer to an int. DebugBox has a caption of its own, so it goes to the current message interface
 * directly.
 */
#include "schematic/model/message_boxes.h"

#include <cstdarg>
#include <string>

#include "common/message_box.h"

namespace {

const qv::MessageBoxes& Boxes() {
  // Built at the first call and kept, so all wrappers use the same captions.
  static const qv::MessageBoxes boxes(qv::SchematicCaptions());
  return boxes;
}

std::string Format(const char* fmt, std::va_list args) {
  return qv::FormatMessageV(qv::kMessageBufferSize, fmt, args);
}

}  // namespace

int InfoBox(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().Info(text);
}

int WarningBox(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().Warning(text);
}

int ErrorBox(int fatalCode, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().Error(fatalCode, text);
}

bool IsErrorBox(const qv::BoxRequest& box) {
  // The caption alone decides; icon and text are not looked at.
  return box.caption == Boxes().captions().error || box.caption == Boxes().captions().fatal;
}

int ShowDialogFailedBox() { return Boxes().DialogFailed(); }

int DebugBox(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  qv::BoxAnswer answer = qv::CurrentMessageUi().Show(
      {"QVNET32 - DEBUG", text, qv::BoxIcon::None, qv::BoxButtons::Ok, false});
  // Closing the box without a button gives 0, anything else 1.
  return answer == qv::BoxAnswer::Closed ? 0 : 1;
}

int AskWarningBox(int kind, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().AskWarning(kind, text);
}

int AskQuestionBox(int kind, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().AskQuestion(kind, text);
}

void ShowReadMessages(const std::vector<SchematicReadMessage>& messages) {
  for (const SchematicReadMessage& m : messages) {
    // The list is const and the flag stays as it is, so a second call with the same list shows the
    // same boxes again.
    if (m.shown) continue;
    switch (m.kind) {
      // The text goes in as a finished string, not as a format, so a percent sign in it is
      // harmless.
      case ReadMessageKind::kInfo: Boxes().Info(m.text); break;
      case ReadMessageKind::kWarning: Boxes().Warning(m.text); break;
      case ReadMessageKind::kError: Boxes().Error(0, m.text); break;
    }
  }
}
