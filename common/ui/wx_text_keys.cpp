/*
 * Unbinds a fixed table of key combinations from a styled text control, so its built-in commands
 * no longer run on them.
 */
#include "common/ui/wx_text_keys.h"

#include <utility>

#include <wx/stc/stc.h>

namespace qv {

void ClearLineAndCaseKeys(wxStyledTextCtrl& control) {
  // Modifiers are matched exactly, so Ctrl+L and Ctrl+Shift+L each need an entry.
  static constexpr std::pair<int, int> kLineAndCaseKeys[] = {
      {'L', wxSTC_KEYMOD_CTRL},
      {'L', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
      {wxSTC_KEY_BACK, wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
      {wxSTC_KEY_DELETE, wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
      {'T', wxSTC_KEYMOD_CTRL},
      {'D', wxSTC_KEYMOD_CTRL},
      {'U', wxSTC_KEYMOD_CTRL},
      {'U', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
  };
  for (const auto& [key, modifiers] : kLineAndCaseKeys) control.CmdKeyClear(key, modifiers);
}

}  // namespace qv
