// The menu commands that keys bring, for tests that press every key the
// menus show: each command is noted and, while stopping, kept from running,
// so a key whose command opens a dialog or ends the program is checked
// without doing so.
#pragma once

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/event.h>

#include "tests/support/gui_test_support.h"

namespace qvtest {

class MenuCommandRecorder : public wxEventFilter {
 public:
  MenuCommandRecorder() { wxEvtHandler::AddFilter(this); }
  ~MenuCommandRecorder() override { wxEvtHandler::RemoveFilter(this); }
  MenuCommandRecorder(const MenuCommandRecorder&) = delete;
  MenuCommandRecorder& operator=(const MenuCommandRecorder&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_MENU) return Event_Skip;
    ids_.push_back(event.GetId());
    return stopping_ ? Event_Processed : Event_Skip;
  }
  void Stop(bool on) { stopping_ = on; }
  std::vector<int> Take() { return std::exchange(ids_, {}); }
  // The commands that came within timeoutMs of the first, serving this
  // process's events meanwhile (and a little after, so that a second one
  // shows too).
  std::vector<int> WaitForCommands(int timeoutMs) {
    PumpUntil([this] { return !ids_.empty(); }, timeoutMs);
    PumpEvents(100);
    return Take();
  }

 private:
  bool stopping_ = true;
  std::vector<int> ids_;
};

// The xdotool name of a menu key ("ctrl+shift+F2").
inline std::string XdoKeyName(const wxAcceleratorEntry& key) {
  std::string name;
  if (key.GetFlags() & wxACCEL_CTRL) name += "ctrl+";
  if (key.GetFlags() & wxACCEL_ALT) name += "alt+";
  if (key.GetFlags() & wxACCEL_SHIFT) name += "shift+";
  const int code = key.GetKeyCode();
  if (code >= WXK_F1 && code <= WXK_F24) return name + "F" + std::to_string(code - WXK_F1 + 1);
  switch (code) {
    case WXK_DELETE: return name + "Delete";
    case WXK_INSERT: return name + "Insert";
    case WXK_BACK: return name + "BackSpace";
    case WXK_HOME: return name + "Home";
    case WXK_END: return name + "End";
    case ' ': return name + "space";
    case WXK_PAGEUP: return name + "Page_Up";
    case WXK_PAGEDOWN: return name + "Page_Down";
    case WXK_NUMPAD_ADD: return name + "KP_Add";
    case WXK_NUMPAD_SUBTRACT: return name + "KP_Subtract";
    case WXK_NUMPAD_MULTIPLY: return name + "KP_Multiply";
    default: return name + static_cast<char>(std::tolower(code));
  }
}

}  // namespace qvtest
