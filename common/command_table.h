// Every command of a program's window in one table: its id, its menu text, its
// keys, its tool bar picture, its kind of item, the rules over the program's
// state that enable it and mark it, and the handler that runs it. The menu
// bar, the tool bar and the keys are all built from one table and the menus
// laid out over it (common/ui/wx_command_router.h), so a key of a command
// works in every mode of the program, whether or not a menu shown holds it.
//
// No toolkit here: a program's table and its rules are logic, and tests walk
// them headless.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Keys that are no character. A plain character key matches whatever the
// shift state (upper and lower case); the others need exactly their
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
  kKeyEscape,
  kKeyReturn,
  kKeyTab,
  kKeyLeft,
  kKeyRight,
  kKeyUp,
  kKeyDown,
};
constexpr unsigned kAccelChar = 1;  // a character key: letters, '+', '-', '*'
constexpr unsigned kAccelCtrl = 2;
constexpr unsigned kAccelShift = 4;
constexpr unsigned kAccelAlt = 8;

// One key of a command: an upper-case letter, a digit or a sign ('+', '-',
// '*') with modifiers, or an AcceleratorKey; key 0 is none.
struct CommandKey {
  unsigned flags = 0;
  int key = 0;
  friend constexpr bool operator==(const CommandKey&, const CommandKey&) = default;
};
constexpr CommandKey PlainKey(int key) { return {0, key}; }
constexpr CommandKey CharKey(int c) { return {kAccelChar, c}; }
constexpr CommandKey CtrlKey(int key) { return {kAccelCtrl, key}; }
constexpr CommandKey ShiftKey(int key) { return {kAccelShift, key}; }
constexpr CommandKey AltKey(int key) { return {kAccelAlt, key}; }
constexpr CommandKey CtrlShiftKey(int key) { return {kAccelCtrl | kAccelShift, key}; }

// "Ctrl+O", "Shift+F2", "Ctrl+Shift+F2", "Alt+Backspace", "Del", "F9": the
// key of a menu text (modifier names and key names in any case); false for a
// text that names no key. A letter, digit or sign alone is a plain key, not a
// character key.
bool ParseCommandKey(std::string_view text, CommandKey* key);
// The text of a key as menus show it ("Ctrl+Shift+F2", "Del"); "" for none.
// A character key is written as its character.
std::string CommandKeyText(const CommandKey& key);
// Whether a key press is the key: pressed as an upper-case letter or the
// character for character presses, else a letter, digit or AcceleratorKey;
// modifiers as kAccel flags (kAccelChar ignored). A character key takes its
// character whatever the shift state, but not with Ctrl or Alt held.
bool KeyMatches(const CommandKey& key, int pressed, unsigned modifiers, bool isCharacter);

enum class MenuItemKind { Item, Check, Radio };

// The interface of a program's window that the program's handlers are given
// when its table is run with a host (a program whose table is made over its
// window, and whose handlers hold that, runs it without one). Each program
// derives the interface its handlers take and reaches it with HostOf.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
};

// What a handler is given: the host the table is run with (null: none), the
// command id, and whether the command's item carries its mark now by its
// check rule, read from the program's state (the toolkit has already flipped
// the item clicked).
struct CommandCall {
  CommandHost* host = nullptr;
  int id = 0;
  bool checked = false;
};

// The host of a call as the program's own interface; null when the call has
// none, or one of another program.
template <class Host>
Host* HostOf(const CommandCall& call) {
  return dynamic_cast<Host*>(call.host);
}

// A row of a table names only the fields its command has: every field has
// its default written out, so a row that leaves one out means that default
// (and the compilers do not ask for the fields a row leaves out).
struct Command {
  int id = 0;
  MenuItemKind kind = MenuItemKind::Item;
  // The menu text with its '&' mnemonic and without the key.
  std::string caption{};
  // Its keys; the menus show the first. Each runs the command in every mode
  // of the program.
  std::vector<CommandKey> keys{};
  // The key text the menus show after a tab when it is not the first key's
  // (a key that works elsewhere, as a drawing window's), or "-" to show none.
  std::string shownKey{};
  // Its tool bar picture, numbered as the program numbers its pictures
  // (-1: no button), and the button's tip.
  int picture = -1;
  std::string tip{};
  // Rules over the program's state: whether the command may run now (null:
  // always) and whether its check or radio item carries its mark (null:
  // never).
  std::function<bool()> enabled{};
  std::function<bool()> checked{};
  // Runs the command. Null: the program's window takes the command as its
  // menu event (the handlers of a window that owns its document).
  std::function<void(const CommandCall&)> run{};
  // The tool bar button's label where it differs from its tip ("": the tip).
  std::string toolLabel{};
};

// One place of a menu: an item of a command, a separator, or a submenu with
// its title and places. An item may carry a text of its own in place of its
// command's caption (a command shown a second time, or with another text in
// one mode), and may leave the key out.
struct MenuNode {
  enum Kind { kItem, kSeparator, kSubmenu };
  Kind kind = kItem;
  int id = 0;
  std::string text;  // a submenu's title; an item's own text ("": its command's)
  bool showsKey = true;
  // A check or radio command shown as a plain item: a context menu's item
  // whose mark that menu does not keep (the mark is the main menu's).
  bool plain = false;
  std::vector<MenuNode> children;
};
MenuNode MenuItem(int id);
MenuNode MenuItem(int id, std::string ownText, bool showsKey = true);
// An item of the command that shows its caption without the key (a context
// menu's).
MenuNode MenuItemWithoutKey(int id);
MenuNode MenuSeparator();
MenuNode Submenu(std::string title, std::vector<MenuNode> children);

// A menu bar: its menus in order, each a submenu node.
using MenuLayout = std::vector<MenuNode>;

class CommandTable {
 public:
  CommandTable() = default;
  explicit CommandTable(std::vector<Command> commands);

  const std::vector<Command>& commands() const { return commands_; }
  // The command of an id; null when there is none.
  const Command* Find(int id) const;
  // The command of a key press (as KeyMatches takes it); 0 when no command
  // has the key. The first command of the table holding the key wins.
  int FindByKey(int pressed, unsigned modifiers, bool isCharacter) const;
  // Every key of every command with its command id, in table order.
  std::vector<std::pair<CommandKey, int>> Keys() const;

  // The rules: false for an id that is no command.
  bool Enabled(int id) const;
  bool Checked(int id) const;
  // Runs the command's handler with the host (null: none), when it has one
  // and its rule lets it run; false when it did not run.
  bool Run(int id, CommandHost* host = nullptr) const;

  // The label of a menu place: its text and, after a tab, the key shown
  // ("&Open...\tCtrl+O").
  std::string MenuLabel(const MenuNode& item) const;
  std::string MenuLabel(int id) const;

 private:
  std::vector<Command> commands_;
};

// The ids of a layout's items, submenus included, in menu order.
std::vector<int> MenuIds(const MenuLayout& layout);

// A tool bar from left to right: command ids, 0 for a separator.
using ToolbarOrder = std::vector<int>;

}  // namespace qv
