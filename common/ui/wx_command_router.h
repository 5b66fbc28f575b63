// A window's menus, tool bar and keys made from its command table.
//
// The keys are the table's, not the menus': the router takes a key press
// before the focused control and the menus do (wxEVT_CHAR_HOOK), and runs
// the command of the table that holds the key, in every mode of the
// program, whether or not a menu shown holds the command. A key no command
// holds, or one of a command greyed now, reaches the focused control, which
// keeps its editing keys only (the program clears the rest of a control's own
// key map).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/string.h>

#include "common/command_table.h"

class wxMenu;
class wxMenuBar;
class wxToolBar;
class wxWindow;
class wxKeyEvent;

namespace qv {

// The window-system id of a command: the table's id moved by a fixed shift
// (a program whose numbers lie above the toolkit's range moves them down).
struct CommandIds {
  int shift = 0;
  int ToWx(int id) const { return id + shift; }
  int FromWx(int wxId) const { return wxId - shift; }
};

// A menu label in the spelling the toolkit reads its key in ("Alt-B" as
// "Alt+B", "PageDn" as "PgDn", "Backspace" as "Back", "Ins" as "Insert"); a
// key text that names a second key in brackets ("F9 (Alt+S)") keeps the
// first, the one the toolkit can show.
wxString ToolkitMenuLabel(std::string_view label);

// A menu of the table's places: items with their commands' labels (in the
// toolkit's spelling) and kinds (a plain place as a plain item),
// separators and submenus (a submenu without places stays empty for the
// program to fill, as the recent files).
wxMenu* BuildMenu(const CommandTable& table, const std::vector<MenuNode>& places, CommandIds ids = {});
wxMenuBar* BuildMenuBar(const CommandTable& table, const MenuLayout& layout, CommandIds ids = {});
// The submenu titled title (its text with the '&'), looked for through every
// menu; null when there is none.
wxMenu* FindSubmenu(wxMenuBar* bar, std::string_view title);

// How AddTools makes the buttons of check and radio commands: as toggle
// buttons that show the command's mark (a run of radio commands one group),
// or as push buttons (a program whose check commands start a mode it shows
// elsewhere, or that marks the buttons on its own).
enum class CheckTools { Toggle, Push };

// Adds the buttons of order (0: a separator) to bar, each with the picture
// its command's number stands for, its tip, and its label (the tool label,
// else the tip).
void AddTools(wxToolBar* bar, const CommandTable& table, const ToolbarOrder& order,
              const std::function<wxBitmapBundle(int picture)>& pictures, CommandIds ids = {},
              CheckTools checkTools = CheckTools::Toggle);

// A key of the table as the toolkit writes it, with its window-system id.
wxAcceleratorEntry ToolkitKey(const CommandKey& key, int wxId);
std::vector<wxAcceleratorEntry> ToolkitKeys(const CommandTable& table, CommandIds ids = {});
// The table's key of a key press: pressed as AcceleratorKey, upper-case
// letter or Space; 0 for a key no table can hold (a modifier alone).
int CommandKeyOf(const wxKeyEvent& event);
unsigned ModifiersOf(const wxKeyEvent& event);

// What a program adds to the routing of its keys; each part may be left out.
struct KeyRouting {
  // The answer of a first look at a key.
  enum class Take {
    kNo,         // the table's: the key's command runs
    kTaken,      // used up by the program
    kToControl,  // goes on to the focused control untouched, no command
  };
  // A first look at every key routed to the window, before the table: the
  // program's modes take keys of their own (galder32's Esc ends its drawing
  // tool whatever has the focus; mirvo32's mouse modes and scroll keys) or
  // leave them to the control (the name the label tool waits for, a field
  // of a bar).
  std::function<Take(wxKeyEvent& event)> first;
  // Whether a key's command may run now beyond its table's rule: the state
  // the program's own menus show, or a program busy drawing.
  std::function<bool(int id)> mayRun;
  // A key of a command that may not run now is used up, not passed on to the
  // control, which would read it as a key of its own (galder32's drawing
  // window scrolls at PageUp whatever the modifiers).
  bool greyedKeysUsedUp = false;
  // The program greys its items and takes its commands' menu events itself,
  // through a dispatch of its own: the table's rules and handlers are not
  // bound to the window. A key's command still comes as its menu item's
  // event.
  bool ownDispatch = false;
};

// Routes the keys of window and its children through the table: a key of a
// command runs it in window as its menu item is chosen (a check item
// switched), unless the command is greyed now. The commands' rules set their
// items and buttons at each update, and their handlers take their menu
// events, with host given to them. A window inside another routed one takes
// the keys pressed in it. A key is the table's as the window system names
// it, or as the character it types ('+' of the main keyboard is Shift with
// "=" on most layouts; the keypad's signs count as their characters).
// table must outlive window's events.
void RouteCommands(wxWindow& window, const CommandTable& table, CommandIds ids = {}, CommandHost* host = nullptr,
                   KeyRouting routing = {});

// A part of a routed window (a bar of fields) whose fields keep their
// editing keys: cut, copy, paste, select all, undo and redo, Delete and
// Backspace typed in part change its field, while the table's other keys
// run their commands. part must belong to a routed window.
void LeaveEditingKeysTo(wxWindow& part);
// Whether a key is one a text field edits with.
bool IsEditingKey(const CommandKey& key);

// Runs a command of window as its key does, through its menu item's event
// (a check item switched); false when it is greyed or no command of the
// table.
bool RunCommand(wxWindow& window, const CommandTable& table, int id, CommandIds ids = {});

}  // namespace qv
