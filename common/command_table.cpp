/*
 * Keeps a program's commands in a table and answers from it what menus and key presses need:
 * labels, enabled and checked states, the command of a key, and running it. Menu items refer to
 * commands by id, and CommandTable looks the id up with Find, so a label comes from the command
 * unless the item has its own text. ParseCommandKey and CommandKeyText convert between key texts
 * and CommandKey through the shared kKeyNames.
 */
#include "common/command_table.h"

#include <array>
#include <utility>

namespace qv {
namespace {

struct KeyName {
  int key;
  std::string_view name;
};
// The first name of a key is the one menus show; the others are read too.
constexpr std::array<KeyName, 34> kKeyNames{{
    {kKeyF1, "F1"},         {kKeyF2, "F2"},         {kKeyF3, "F3"},       {kKeyF4, "F4"},
    {kKeyF5, "F5"},         {kKeyF6, "F6"},         {kKeyF7, "F7"},       {kKeyF8, "F8"},
    {kKeyF9, "F9"},         {kKeyF10, "F10"},       {kKeyF11, "F11"},     {kKeyF12, "F12"},
    {kKeyInsert, "Ins"},    {kKeyInsert, "Insert"}, {kKeyDelete, "Del"},  {kKeyDelete, "Delete"},
    {kKeyBack, "Backspace"}, {kKeyBack, "Back"},    {kKeyPageUp, "PgUp"}, {kKeyPageUp, "PageUp"},
    {kKeyPageDown, "PgDn"}, {kKeyPageDown, "PageDown"}, {kKeyHome, "Home"}, {kKeyEnd, "End"},
    {kKeyEscape, "Esc"},    {kKeyEscape, "Escape"}, {kKeyReturn, "Enter"}, {kKeyReturn, "Return"},
    {kKeyTab, "Tab"},       {kKeyLeft, "Left"},     {kKeyRight, "Right"}, {kKeyUp, "Up"},
    {kKeyDown, "Down"},     {kKeyBack, "BkSp"},
}};

// Folds ASCII letters only, so key names compare the same in any locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace

bool ParseCommandKey(std::string_view text, CommandKey* key) {
  // Filled apart and copied out at the end, so a refused text leaves *key unchanged.
  CommandKey parsed;
  // The last part is the key; '+' itself may be it ("Ctrl++").
  while (!text.empty()) {
    std::size_t plus = text.find('+');
    // A plus in last place is no separator. "Ctrl++" loses "Ctrl+" and stops at the lone "+",
    // while "Ctrl+" stops at once and is then refused as an unknown key name.
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    std::string_view modifier = text.substr(0, plus);
    if (SameText(modifier, "Ctrl"))
      parsed.flags |= kAccelCtrl;
    else if (SameText(modifier, "Shift"))
      parsed.flags |= kAccelShift;
    else if (SameText(modifier, "Alt"))
      parsed.flags |= kAccelAlt;
    else
      return false;
    text.remove_prefix(plus + 1);
  }
  if (text.empty()) return false;
  if (text.size() == 1) {
    const char c = Upper(text[0]);
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*')) return false;
    parsed.key = c;
  } else {
    for (const KeyName& name : kKeyNames) {
      if (SameText(name.name, text)) {
        parsed.key = name.key;
        break;
      }
    }
    if (parsed.key == 0) return false;
  }
  *key = parsed;
  return true;
}

std::string CommandKeyText(const CommandKey& key) {
  if (key.key == 0) return "";
  std::string text;
  // The modifiers come out in this fixed order however they were typed: "shift+ctrl+a" parses and
  // comes back as "Ctrl+Shift+A".
  if (key.flags & kAccelCtrl) text += "Ctrl+";
  if (key.flags & kAccelShift) text += "Shift+";
  if (key.flags & kAccelAlt) text += "Alt+";
  for (const KeyName& name : kKeyNames) {
    if (name.key == key.key) return text + std::string(name.name);
  }
  // A key without a name, such as a letter or digit, is its own character code.
  return text + static_cast<char>(key.key);
}

bool KeyMatches(const CommandKey& key, int pressed, unsigned modifiers, bool isCharacter) {
  if (key.key == 0) return false;
  // Other bits in modifiers are dropped, as they would spoil the exact comparison at the end. That
  // comparison keeps Ctrl+Shift+S from setting off a command bound to Ctrl+S.
  const unsigned held = modifiers & (kAccelCtrl | kAccelShift | kAccelAlt);
  if (key.flags & kAccelChar) {
    // A character key takes the character whatever the shift state; with
    // Ctrl or Alt held the key means something else.
    return isCharacter && UpperKey(pressed) == key.key && (held & (kAccelCtrl | kAccelAlt)) == 0;
  }
  return UpperKey(pressed) == key.key && key.flags == held;
}

MenuNode MenuItem(int id) {
  MenuNode node;
  node.id = id;
  return node;
}

MenuNode MenuItem(int id, std::string ownText, bool showsKey) {
  MenuNode node;
  node.id = id;
  node.text = std::move(ownText);
  node.showsKey = showsKey;
  return node;
}

MenuNode MenuItemWithoutKey(int id) { return MenuItem(id, "", false); }

MenuNode MenuSeparator() {
  MenuNode node;
  node.kind = MenuNode::kSeparator;
  return node;
}

MenuNode Submenu(std::string title, std::vector<MenuNode> children) {
  MenuNode node;
  node.kind = MenuNode::kSubmenu;
  node.text = std::move(title);
  node.children = std::move(children);
  return node;
}

CommandTable::CommandTable(std::vector<Command> commands) : commands_(std::move(commands)) {}

// With a repeated id the first command wins. The pointer refers into commands_, so it is good only
// as long as the table.
const Command* CommandTable::Find(int id) const {
  for (const Command& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

// Table order decides when two commands share a key. The enabled state is not looked at here, so a
// disabled command is found too and Run refuses it. Since 0 means no match, it cannot serve as a
// command id.
int CommandTable::FindByKey(int pressed, unsigned modifiers, bool isCharacter) const {
  for (const Command& c : commands_) {
    for (const CommandKey& k : c.keys)
      if (KeyMatches(k, pressed, modifiers, isCharacter)) return c.id;
  }
  return 0;
}

std::vector<std::pair<CommandKey, int>> CommandTable::Keys() const {
  std::vector<std::pair<CommandKey, int>> keys;
  for (const Command& c : commands_) {
    for (const CommandKey& k : c.keys)
      if (k.key != 0) keys.emplace_back(k, c.id);
  }
  return keys;
}

bool CommandTable::Enabled(int id) const {
  const Command* c = Find(id);
  // A command without an enabled function counts as enabled, while an unknown id does not.
  return c && (!c->enabled || c->enabled());
}

bool CommandTable::Checked(int id) const {
  const Command* c = Find(id);
  // Here a missing function means no: a command without one is never checked.
  return c && c->checked && c->checked();
}

bool CommandTable::Run(int id, CommandHost* host) const {
  const Command* c = Find(id);
  // The enabled state is asked again at this moment, so a stale menu or a key press cannot start a
  // disabled command.
  if (!c || !c->run || !Enabled(id)) return false;
  // Checked is evaluated before run starts, so the call carries the state from before the command
  // changes it.
  c->run(CommandCall{host, id, Checked(id)});
  return true;
}

std::string CommandTable::MenuLabel(const MenuNode& item) const {
  if (item.kind == MenuNode::kSubmenu) return item.text;
  const Command* c = Find(item.id);
  if (!c) return item.text;
  std::string label = item.text.empty() ? c->caption : item.text;
  // A shownKey of "-" hides the key. An empty one shows the first of the command's keys, and any
  // other text is shown as it stands, after a tab.
  if (!item.showsKey || c->shownKey == "-") return label;
  const std::string key = c->shownKey.empty() ? (c->keys.empty() ? "" : CommandKeyText(c->keys.front())) : c->shownKey;
  if (!key.empty()) label += "\t" + key;
  return label;
}

std::string CommandTable::MenuLabel(int id) const { return MenuLabel(MenuItem(id)); }

namespace {
void AddIds(const std::vector<MenuNode>& nodes, std::vector<int>& ids) {
  for (const MenuNode& n : nodes) {
    // Ids are gathered depth first in menu order, and an id used in two places appears twice.
    // Separators and submenu titles add none.
    if (n.kind == MenuNode::kItem) ids.push_back(n.id);
    if (n.kind == MenuNode::kSubmenu) AddIds(n.children, ids);
  }
}
}  // namespace

std::vector<int> MenuIds(const MenuLayout& layout) {
  std::vector<int> ids;
  AddIds(layout, ids);
  return ids;
}

}  // namespace qv
