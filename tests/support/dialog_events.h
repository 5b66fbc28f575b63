// Dialog input for window tests that drive a dialog's own controls: the
// value set the way the control holds it, then the event the control sends.
#pragma once

#include <string>

class wxWindow;

namespace qvtest {

// Puts `text` into the text field `id` of `dialog`, marked as edited.
void Type(wxWindow* dialog, int id, const std::string& text);
// A click on the button, check box or radio button `id` of `dialog`: a check
// box flips, a radio button turns on, then the control's own event goes out.
void Click(wxWindow* dialog, int id);
// Chooses `entry` in the list box or drop-down list `id` of `dialog` and
// sends the control's selection event.
void Pick(wxWindow* dialog, int id, const std::string& entry);
// Presses the button `id` of `dialog`: its event goes out from the button.
void Press(wxWindow* dialog, int id);

}  // namespace qvtest
