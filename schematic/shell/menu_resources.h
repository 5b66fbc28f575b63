// The menus, shortcut keys and toolbar of the schematic editor's main
// window, as data: the program builds its windows from these tables and the
// tests check them.
#pragma once

#include <span>

enum class MenuItemKind { Item, Check, Radio, Separator, Popup, End };

// One line of a menu: items and separators, a popup opening a level that the
// matching End closes.
struct MenuLine {
  MenuItemKind kind;
  int id;            // 0 for separators, popups and ends
  const char* text;  // with its '&' mnemonic and, after a tab, the shortcut shown
};

// The menu bar (GALDER): nine popups, File to Help.
std::span<const MenuLine> MainMenuLines();
// The context menu of the drawing window (CONTEXT_POPUP): one popup.
std::span<const MenuLine> ContextMenuLines();
// The text of a command's item in the menu bar (the first item with the id);
// null when there is none.
const char* MainMenuText(int id);

// Shortcut keys (GALDER accelerators). A plain character matches whatever
// the shift state (upper and lower case); the others need exactly their
// modifiers.
enum AcceleratorKey {
  kKeyF1 = 0x101,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
  kKeyInsert,
  kKeyDelete,
  kKeyBack,
  kKeyPageUp,
  kKeyPageDown,
  kKeyHome,
  kKeyEnd,
};
constexpr unsigned kAccelChar = 1;  // a character key: letters, '+', '-', '*'
constexpr unsigned kAccelCtrl = 2;
constexpr unsigned kAccelShift = 4;
constexpr unsigned kAccelAlt = 8;

struct Accelerator {
  unsigned flags;
  int key;  // an upper-case letter or '+', '-', '*' for characters, else an AcceleratorKey
  int id;
};
std::span<const Accelerator> Accelerators();
// The command of a key press: key as an upper-case letter or character for
// character keys, modifiers as kAccel flags; 0 when no accelerator matches.
int FindAccelerator(int key, unsigned modifiers, bool isCharacter);
// Whether the command has a shortcut key of its own.
bool HasAccelerator(int id);

// The toolbar: 26 entries, 0 command for a separator.
struct ToolbarEntry {
  int image;  // position in the classic image strip
  int id;
  int tooltipId;
  const char* tooltip;
};
std::span<const ToolbarEntry> ToolbarEntries();
// The tooltip of a toolbar command; null for other commands.
const char* ToolbarTooltip(int id);
