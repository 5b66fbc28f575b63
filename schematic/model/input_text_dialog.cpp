/*
 * Runs the one-line text dialog through a replaceable runner and copies the answer back into the
 * caller's buffer.
 */
#include "schematic/model/input_text_dialog.h"

#include <cstring>
#include <utility>

#include "schematic/model/message_boxes.h"

namespace {

constexpr std::size_t kFieldLength = kInputTextLength;

InputTextDialogRunner& Runner() {
  static InputTextDialogRunner runner;
  return runner;
}

InputTextStart& Start() {
  static InputTextStart start = InputTextStart::kSelected;
  return start;
}

}  // namespace

InputTextStart CurrentInputTextStart() { return Start(); }

int InputTextAcceptable(const char* caption, const std::string& text) {
  // The rule hangs on the exact caption text, so rewording that caption would switch the check
  // off.
  if (caption && std::strcmp(caption, "Label Node") == 0 && text.find(' ') != std::string::npos) {
    InfoBox("Spaces not allowed in node labels");
    return 0;
  }
  return 1;
}

void SetInputTextDialogRunner(InputTextDialogRunner runner) { Runner() = std::move(runner); }

int ShowInputTextDialog(const char* caption, const char* prompt, char* buffer, int limit, InputTextStart start) {
  if (!Runner()) {
    ShowDialogFailedBox();
    return 0;
  }
  // The length is capped, so at most 255 characters are read even if no terminator is found.
  std::string text(buffer, strnlen(buffer, kFieldLength));
  // The start holds for this dialog alone: one it opens goes as usual.
  Start() = start;
  int answer = Runner()(caption, prompt, &text);
  Start() = InputTextStart::kSelected;
  if (answer < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  // After Cancel the buffer keeps its old text.
  if (answer == 0) return -1;
  if (limit < 1) return 0;
  // One place is kept for the terminator: with limit 5, "ABCDEFG" is stored as "ABCD" and 4 is
  // returned.
  std::size_t n = text.size() < static_cast<std::size_t>(limit - 1) ? text.size() : static_cast<std::size_t>(limit - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
