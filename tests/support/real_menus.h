// Menus and tool bars driven as a user drives them: the X server's pointer clicks a menu
// bar title, the submenus on the way and the item, each once the toolkit
// shows it, so the toolkit does to check and radio items what it does for a
// user (GTK flips a check item before the program hears of the click).
// Nothing here posts a made-up event.
#pragma once

#include <functional>
#include <string>

class wxFrame;
class wxPoint;
class wxMenu;
class wxToolBar;
class wxWindow;

namespace qvtest {

// What the toolkit shows of an item while its menu is open.
struct ShownMenuItem {
  bool shown = false;  // the menu opened and the item was on the screen
  bool enabled = false;
  bool checked = false;
  bool chosen = false;  // (ChooseMenuItem) the item was clicked and its menu closed
  // The toolkit draws a key beside the item's text (its accelerator label
  // has room for one).
  bool showsKey = false;
};

// Chooses item id of the frame's menu bar with the pointer: the menus down
// to it open, the toolkit shows the item (what it shows is given back) and
// the item is clicked. chosen is false when a menu or the item did not show
// in time, or the item was greyed.
ShownMenuItem ChooseMenuItem(wxFrame* frame, int id);
// Opens the menus down to item id with the pointer, reads what the toolkit
// shows of the item, and closes them again.
ShownMenuItem ShowMenuItem(wxFrame* frame, int id);
// Opens the menus down to item id with the pointer, then presses key (an
// xdotool key name such as "Escape") through the X server while they are
// open. True when they showed and the key closed them.
bool KeyClosesMenu(wxFrame* frame, int id, const std::string& key);
// Chooses item id of the popup menu that open() brings up on invoker (a
// right click, say): the item is clicked from inside the popup's own event
// loop. False when no popup showed the item in time.
bool ChoosePopupItem(wxWindow* invoker, const std::function<void()>& open, int id);
// Clicks tool id of a tool bar with the pointer. False when it is not on
// the screen.
bool ClickToolbarTool(wxToolBar* bar, int id);
// The pointer moved to a point of the screen, clicked there with a button
// (1 left, 3 right), or dragged from one point to another with the left
// button held.
void MovePointer(const wxPoint& at);
void ClickPointer(const wxPoint& at, int button = 1);
void DragPointer(const wxPoint& from, const wxPoint& to);
// Whether the pointer can reach the toolkit's menus in this process (a
// display, and the toolkit's functions found).
bool RealMenusAvailable();

}  // namespace qvtest
