// The one-line text input dialog of the editor (INPUT_TEXT_DLG): a caption,
// a prompt and one edit field.
#pragma once

#include <functional>
#include <string>

// Shows the dialog with text in its field; answers 1 for OK (text holds
// what was entered), 0 for Cancel or the close box, -1 when the dialog could
// not be made. The program installs the window version; tests install
// scripted answers.
using InputTextDialogRunner =
    std::function<int(const char* caption, const char* prompt, std::string* text)>;
void SetInputTextDialogRunner(InputTextDialogRunner runner);

// Whether the dialog may close with text after OK: under the caption
// "Label Node" a text with a blank is refused with "Spaces not allowed in
// node labels" (the dialog then stays open). 1 when accepted.
int InputTextAcceptable(const char* caption, const std::string& text);

// The longest text the dialog's field holds.
constexpr int kInputTextLength = 255;

// How the field starts: its text selected whole when the field takes the
// focus, as every input dialog's does, or with the caret after the text,
// for a name that a key typed on the sheet began.
enum class InputTextStart { kSelected, kCaretAtEnd };
// How the dialog being shown starts its field (for the window version).
InputTextStart CurrentInputTextStart();

// Shows buffer (at most 255 characters of it) under the caption and prompt.
// After OK the entered text is copied back cut to limit-1 characters and its
// length returned (0 for an empty text); -1 after Cancel; 0 after the
// dialog-failed box when the dialog cannot be shown. buffer holds limit
// characters.
int ShowInputTextDialog(const char* caption, const char* prompt, char* buffer, int limit,
                        InputTextStart start = InputTextStart::kSelected);
