// The dialogs that edit a text object (EDIT_TEXTOBJ_DLG "Text Object") and a
// text box (EDIT_TEXTBOX_DLG "Text Box"). The window shows and reads a plain
// state; the rules of what is shown and read back live here.
#pragma once

#include <functional>
#include <string>

struct TextRecord;

struct TextObjectDialogState {
  std::string text;
  bool modified = false;  // the edit control reports a change
};

struct TextBoxDialogState {
  std::string text;  // lines separated by carriage return and line feed
  int netlistUse = 0;
  bool modified = false;
};

// Runners show the window: 1 for OK, 0 for Cancel or the close box, -1 when
// the dialog could not be made. The program installs the window versions;
// tests install scripted ones.
using TextObjectDialogRunner = std::function<int(void* owner, TextObjectDialogState* state)>;
using TextBoxDialogRunner = std::function<int(void* owner, TextBoxDialogState* state)>;
void SetTextDialogRunners(TextObjectDialogRunner object, TextBoxDialogRunner box);

// Edits buffer (256 characters): the new length, -1 for Cancel, 0 (after the
// dialog-failed box) when the dialog cannot be shown.
int EditTextObjectDialog(void* owner, char* buffer);
// Edits the box lines and netlist use of text, which becomes a text box: the
// new length, -1 for Cancel or a null text, 0 when the dialog cannot be shown.
int EditTextBoxDialog(void* owner, TextRecord* text);

// The box lines as the edit control shows them: line feeds as carriage
// return and line feed, at most 15999 characters of the lines.
std::string TextBoxLinesForControl(const char* lines);
// The control's text back as box lines: each line at most 255 characters,
// joined by line feeds, stopping before a line that would bring the whole
// above 15999 characters.
std::string TextBoxLinesFromControl(const std::string& controlText);
