/*
 * Passes a text object's line or a text box's lines through a plain state to an installed window
 * runner and writes the result back only on OK. SetTextDialogRunners has to come first: without a
 * runner both edit functions show the failure box and return 0. Box text gets CRLF line ends on
 * the way out and goes back to plain line feeds, with the length limits applied, on the way in.
 */
#include "schematic/model/text_dialogs.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"

namespace {

struct Runners {
  TextObjectDialogRunner object;
  TextBoxDialogRunner box;
};

Runners& TheRunners() {
  static Runners runners;
  return runners;
}

}  // namespace

void SetTextDialogRunners(TextObjectDialogRunner object, TextBoxDialogRunner box) {
  TheRunners().object = std::move(object);
  TheRunners().box = std::move(box);
}

std::string TextBoxLinesForControl(const char* lines) {
  std::string out;
  if (!lines) return out;
  std::size_t n = strnlen(lines, kTextBoxLength);
  for (std::size_t i = 0; i < n; ++i) {
    if (lines[i] == '\n') out += '\r';
    out += lines[i];
  }
  return out;
}

std::string TextBoxLinesFromControl(const std::string& controlText) {
  std::string out;
  std::size_t start = 0;
  bool first = true;
  // The test lets start equal the size, so a final line feed yields one more, empty line:
  // "a\r\nb\r\n" comes back as "a\nb\n".
  while (start <= controlText.size()) {
    std::size_t end = controlText.find('\n', start);
    std::string line = controlText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(kTextObjectLength)) line.resize(kTextObjectLength);
    std::size_t added = line.size() + (first ? 0 : 1);
    // A line that does not fit is dropped whole, with everything after it, and its joining line
    // feed counts: with 15990 characters held, a line of 8 still fits and one of 9 ends the loop.
    if (out.size() + added > static_cast<std::size_t>(kTextBoxLength)) break;
    if (!first) out += '\n';
    out += line;
    first = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

int EditTextObjectDialog(void* owner, char* buffer) {
  if (!TheRunners().object) {
    ShowDialogFailedBox();
    return 0;
  }
  TextObjectDialogState state;
  state.text.assign(buffer, strnlen(buffer, kTextObjectLength));
  int answer = TheRunners().object(owner, &state);
  if (answer < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (answer == 0) return -1;
  if (state.modified) {
    // At most 255 characters and the NUL go back, which just fills the caller's 256.
    std::string line = state.text.substr(0, kTextObjectLength);
    std::memcpy(buffer, line.c_str(), line.size() + 1);
  }
  return static_cast<int>(std::strlen(buffer));
}

int EditTextBoxDialog(void* owner, TextRecord* text) {
  if (!text) return -1;
  if (!TheRunners().box) {
    ShowDialogFailedBox();
    return 0;
  }
  TextBoxDialogState state;
  state.text = TextBoxLinesForControl(text->boxLines);
  state.netlistUse = text->netlistUse;
  int answer = TheRunners().box(owner, &state);
  if (answer < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (answer == 0) return -1;
  if (state.netlistUse >= kTextNetlistAuto && state.netlistUse <= kTextNetlistNever) text->netlistUse = state.netlistUse;
  // Unmodified lines come from the record and not from the control's text, so a bare OK does not
  // cut or rejoin them.
  std::string lines = state.modified ? TextBoxLinesFromControl(state.text)
                                     : std::string(text->boxLines ? text->boxLines : "");
  char* copy = DuplicateString(lines.c_str());
  MemFree(text->boxLines);
  text->boxLines = copy;
  text->boxFlag = 1;
  return static_cast<int>(lines.size());
}
