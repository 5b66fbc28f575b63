// A program's command table walked through its real window: every item its
// menu layout places is in the frame's menu bar with the table's text and
// kind, each menu opens under the pointer, and every key of the table,
// pressed through the X server into the control that has the keyboard,
// brings its command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/command_table.h"
#include "common/ui/wx_command_router.h"

class wxFrame;
class wxWindow;

namespace qvtest {

// The text a program gives the toolkit for a place of its layout (null: the
// table's label).
using PlaceLabel = std::function<std::string(const qv::MenuNode& place)>;

// What differs between the layout and the frame's menu bar (an item
// missing, of another text or kind, a menu that did not open); empty when
// they agree.
std::vector<std::string> MenuBarFaults(wxFrame* frame, const qv::CommandTable& table, const qv::MenuLayout& layout,
                                       qv::CommandIds ids = {}, const PlaceLabel& label = {});

// The X window of a frame of this process, found by its title; "" when it
// did not show.
std::string FrameXWindow(wxFrame* frame);

struct KeyWalk {
  std::vector<std::string> faults;  // a key that brought no command, or another
  std::vector<int> greyed;          // commands (table ids) greyed now, whose keys are the control's
};
// Presses every key of the table into X window window while focus has the
// keyboard (null: whichever control the program gave it); a command greyed now
// is noted and its key not pressed. The commands are kept from running.
KeyWalk WalkKeys(wxFrame* frame, const std::string& window, wxWindow* focus, const qv::CommandTable& table,
                 qv::CommandIds ids = {});

// Opens every menu of the frame's menu bar by its Alt letter, typed through
// the X server into X window window, and closes it again: the faults (a menu
// without a letter, two menus sharing one, a letter that opened another menu,
// none, or brought a command, which is kept from running); empty when each
// letter opens its own menu.
std::vector<std::string> MenuMnemonicFaults(wxFrame* frame, const std::string& window);
// The same for the buttons, radio buttons and check boxes of a window
// without a menu bar (a dialog), shown as X window window: each Alt letter
// of its controls shown and enabled, typed through the X server, must bring
// the command of its own control (kept from running); the faults otherwise.
std::vector<std::string> ControlMnemonicFaults(wxWindow* top, const std::string& window);

}  // namespace qvtest
