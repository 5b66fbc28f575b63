/*
 * Checks that key texts parse to key values and print back, and that a command table finds
 * commands by key press, builds menu labels and runs handlers under their rules. Each table is
 * filled as a vector of commands, moved into a CommandTable and from then on only queried. The
 * rules are lambdas that capture the test's locals by reference, so flipping a local changes what
 * the finished table answers, and those locals must outlive the table's use.
 */
#include "common/command_table.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Parsing is looser than printing: letter case, the order of modifiers and long key names vary on
// input, while the text written back has one form, such as "Ctrl+Shift+F2" for "Shift+Ctrl+F2". In
// "Ctrl++" the first plus separates and the second is the key itself.
TEST(CommandKeyText, ReadsAndWritesTheKeysOfMenuTexts) {
  struct Case {
    const char* text;
    CommandKey key;
    const char* written;  // null: as read
  };
  const Case cases[] = {
      {"Ctrl+O", CtrlKey('O'), nullptr},
      {"ctrl+o", CtrlKey('O'), "Ctrl+O"},
      {"Shift+F2", ShiftKey(kKeyF2), nullptr},
      {"Ctrl+Shift+F2", CtrlShiftKey(kKeyF2), nullptr},
      {"Shift+Ctrl+F2", CtrlShiftKey(kKeyF2), "Ctrl+Shift+F2"},
      {"Alt+X", AltKey('X'), nullptr},
      {"Alt+Backspace", AltKey(kKeyBack), nullptr},
      {"Del", PlainKey(kKeyDelete), nullptr},
      {"Delete", PlainKey(kKeyDelete), "Del"},
      {"Shift+Ins", ShiftKey(kKeyInsert), nullptr},
      {"F12", PlainKey(kKeyF12), nullptr},
      {"Ctrl++", CtrlKey('+'), nullptr},
      {"Ctrl+-", CtrlKey('-'), nullptr},
      {"Ctrl+1", CtrlKey('1'), nullptr},
      {"Esc", PlainKey(kKeyEscape), nullptr},
  };
  for (const Case& c : cases) {
    CommandKey key;
    ASSERT_TRUE(ParseCommandKey(c.text, &key)) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(CommandKeyText(key), c.written ? c.written : c.text) << c.text;
  }
  // Refused are a modifier with no key after it, an unknown modifier, a function key or character
  // that isn't accepted, and two letters where one key belongs.
  for (const char* bad : {"", "Ctrl+", "Hyper+X", "Ctrl+F13", "Ctrl+OO", "Ctrl+?"}) {
    // Preset to a valid key so that a failed parse that wrote to its output would show.
    CommandKey key = CtrlKey('Q');
    EXPECT_FALSE(ParseCommandKey(bad, &key)) << bad;
    EXPECT_EQ(key, CtrlKey('Q')) << bad;
  }
  EXPECT_EQ(CommandKeyText(CharKey('+')), "+");
  EXPECT_EQ(CommandKeyText({}), "");
}

// A table with a plain key, a shifted key, a character key and two keys of
// one command, as the programs' tables hold them.
CommandTable KeyTable() {
  std::vector<Command> commands;
  commands.push_back({.id = 1, .caption = "&Open...", .keys = {CtrlKey('O')}});
  commands.push_back({.id = 2, .caption = "Cu&t", .keys = {CtrlKey('X'), ShiftKey(kKeyDelete)}});
  // Shares its key with the second command and differs only in the modifier, so a lookup that
  // ignored Shift would confuse the two.
  commands.push_back({.id = 3, .caption = "&Delete", .keys = {PlainKey(kKeyDelete)}});
  commands.push_back({.id = 4, .caption = "Zoom &In", .keys = {CharKey('+')}});
  commands.push_back({.id = 5, .caption = "Previous bookmark", .keys = {ShiftKey(kKeyF2)}});
  commands.push_back({.id = 6, .caption = "&Close"});
  return CommandTable(std::move(commands));
}

TEST(CommandTable, FindsTheCommandOfAKeyPress) {
  const CommandTable table = KeyTable();
  struct Case {
    int key;
    unsigned modifiers;
    bool character;
    // 0 stands for no command found, so a real command can't use it as its id.
    int id;
  };
  const Case cases[] = {
      {'O', kAccelCtrl, false, 1},
      {'o', kAccelCtrl, false, 1},  // the letter whatever its case
      {'O', kAccelCtrl | kAccelShift, false, 0},  // modifiers exactly
      {'O', 0, false, 0},
      {'X', kAccelCtrl, false, 2},
      {kKeyDelete, kAccelShift, false, 2},  // a command's second key
      {kKeyDelete, 0, false, 3},
      {kKeyDelete, kAccelCtrl, false, 0},
      {'+', 0, true, 4},
      {'+', kAccelShift, true, 4},  // a character whatever the shift state
      {'+', kAccelCtrl, true, 0},
      {'+', 0, false, 0},  // a key press is not the character
      {kKeyF2, kAccelShift, false, 5},
      {kKeyF2, 0, false, 0},
      {0, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.FindByKey(c.key, c.modifiers, c.character), c.id) << c.key << " " << c.modifiers;

  const auto keys = table.Keys();
  // The count is 1 + 2 + 1 + 1 + 1 + 0: the second command gives two entries and the sixth none.
  // The assert also guards the indexing below.
  ASSERT_EQ(keys.size(), 6u);
  EXPECT_EQ(keys[1], std::make_pair(CtrlKey('X'), 2));
  EXPECT_EQ(keys[2], std::make_pair(ShiftKey(kKeyDelete), 2));
}

TEST(CommandTable, LabelsShowTheFirstKeyOrTheTextGiven) {
  std::vector<Command> commands;
  commands.push_back({.id = 1, .caption = "&Open...", .keys = {CtrlKey('O'), AltKey('O')}});
  commands.push_back({.id = 2, .caption = "&Help", .shownKey = "F1"});
  // A shown key of "-" hides the key from the label, though the command has Ctrl+Z.
  commands.push_back({.id = 3, .caption = "&Undo", .keys = {CtrlKey('Z')}, .shownKey = "-"});
  commands.push_back({.id = 4, .caption = "&Close"});
  const CommandTable table(std::move(commands));
  EXPECT_EQ(table.MenuLabel(1), "&Open...\tCtrl+O");
  EXPECT_EQ(table.MenuLabel(2), "&Help\tF1");
  EXPECT_EQ(table.MenuLabel(3), "&Undo");
  EXPECT_EQ(table.MenuLabel(4), "&Close");
  EXPECT_EQ(table.MenuLabel(MenuItemWithoutKey(1)), "&Open...");
  // A menu item's own caption replaces the command's, but the key still comes from the command.
  EXPECT_EQ(table.MenuLabel(MenuItem(1, "Open &Again")), "Open &Again\tCtrl+O");
  EXPECT_EQ(table.MenuLabel(Submenu("&File", {})), "&File");
  EXPECT_EQ(MenuIds({Submenu("&File", {MenuItem(1), MenuSeparator(), Submenu("More", {MenuItem(4)})}),
                     Submenu("&Help", {MenuItem(2)})}),
            (std::vector<int>{1, 4, 2}));
}

// A program's host as its handlers take it, and another program's.
struct ReadOnlyHost : CommandHost {
  int commands = 0;
};
// Shares only the base class with ReadOnlyHost, so a handler given one must get null from HostOf
// rather than a wrongly typed pointer.
struct OtherHost : CommandHost {};

TEST(CommandTable, RulesGuardTheHandler) {
  bool allowed = false;
  bool marked = true;
  int ran = 0;
  bool markSeen = false;
  ReadOnlyHost* hostSeen = nullptr;
  std::vector<Command> commands;
  commands.push_back({.id = 7,
                      .kind = MenuItemKind::Check,
                      .caption = "&Read Only",
                      .enabled = [&] { return allowed; },
                      .checked = [&] { return marked; },
                      .run =
                          [&](const CommandCall& call) {
                            ++ran;
                            markSeen = call.checked;
                            hostSeen = HostOf<ReadOnlyHost>(call);
                            if (hostSeen) ++hostSeen->commands;
                          }});
  commands.push_back({.id = 8, .caption = "&Window"});
  const CommandTable table(std::move(commands));
  ReadOnlyHost host;
  // A disabled command is refused before its handler starts, which is why the counter stays at 0.
  EXPECT_FALSE(table.Run(7, &host));
  EXPECT_EQ(ran, 0);
  allowed = true;
  EXPECT_TRUE(table.Run(7, &host));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(markSeen);
  EXPECT_EQ(hostSeen, &host);
  EXPECT_EQ(host.commands, 1);
  // Another program's host, or none, is no host of this table's handlers.
  OtherHost other;
  // Run reports that the handler ran, not that the host suited it; the handler itself has to cope
  // with a null host.
  EXPECT_TRUE(table.Run(7, &other));
  EXPECT_EQ(hostSeen, nullptr);
  EXPECT_TRUE(table.Run(7));
  EXPECT_EQ(hostSeen, nullptr);
  EXPECT_EQ(host.commands, 1);
  // Without rules of its own a command counts as enabled and unmarked, whereas an unknown id
  // counts as disabled.
  EXPECT_TRUE(table.Enabled(8));
  EXPECT_FALSE(table.Checked(8));
  EXPECT_FALSE(table.Run(8, &host));  // no handler: the window takes it
  EXPECT_FALSE(table.Enabled(99));
  EXPECT_EQ(table.Find(99), nullptr);
}

}  // namespace
}  // namespace qv
