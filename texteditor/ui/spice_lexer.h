// SPICE colouring in the editing control: the control runs as a container
// lexer and asks for styles as it draws; the lines are coloured by the
// editor's colouring rules, each from the state the line above ended with
// (kept as the control's line state).
#pragma once

#include <wx/font.h>

class wxStyledTextCtrl;

namespace qv::texteditor {

struct EditorFont;

// The screen font of an editor font.
wxFont MakeScreenFont(const EditorFont& font);

// Font, colours and the container lexer of a control.
void ApplyEditorStyles(wxStyledTextCtrl& control, const wxFont& font);

// Styles the lines from where the control's styling stopped up to and
// including the line of endPosition.
void StyleSpiceText(wxStyledTextCtrl& control, int endPosition);

}  // namespace qv::texteditor
