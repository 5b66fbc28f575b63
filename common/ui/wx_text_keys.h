// The styled-text control's own keys that are no editing keys.
//
// A key no command of a program's table holds reaches the focused control
// (common/ui/wx_command_router.h), where it should only edit as a text field
// does. The control's default key map also cuts, deletes, swaps and copies
// whole lines and changes case; those keys are no command of the program
// and would only surprise.
#pragma once

class wxStyledTextCtrl;

namespace qv {

// Clears those bindings of control's key map: line cut (Ctrl+L), line
// delete (Ctrl+Shift+L), delete to the line's start or end
// (Ctrl+Shift+Backspace, Ctrl+Shift+Delete), line transpose (Ctrl+T),
// duplicate (Ctrl+D), lower and upper case (Ctrl+U, Ctrl+Shift+U). A
// program's table may give such a key a command of its own.
void ClearLineAndCaseKeys(wxStyledTextCtrl& control);

}  // namespace qv
