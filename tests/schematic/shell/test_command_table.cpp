// The command table and the menus, keys and tool bar laid out over it.
#include "schematic/shell/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "schematic/shell/command_ids.h"
#include "schematic/shell/menu_layout.h"
#include "schematic/shell/menu_state.h"

namespace {

TEST(SchematicCommandTable, EveryMenuItemHasExactlyOneEntryWithAHandler) {
  std::map<int, int> entries;
  for (const qv::Command& c : Commands()) {
    ++entries[c.id];
    EXPECT_TRUE(c.run) << c.id;
    EXPECT_EQ(FindCommand(c.id), &c);
  }
  for (const auto& [id, count] : entries) EXPECT_EQ(count, 1) << id;

  // Every item of both menus names a command of the table; an item that
  // takes the table's text has none of its own, the others have theirs.
  std::map<int, int> placedWithTableText;
  std::function<void(const std::vector<qv::MenuNode>&)> walk = [&](const std::vector<qv::MenuNode>& places) {
    for (const qv::MenuNode& place : places) {
      if (place.kind == qv::MenuNode::kSubmenu) walk(place.children);
      if (place.kind != qv::MenuNode::kItem) continue;
      if (place.text.empty()) ++placedWithTableText[place.id];
      EXPECT_EQ(entries.count(place.id), 1u) << place.id;
    }
  };
  walk(MainMenuLayout());
  walk(ContextMenuPlaces());

  // A command with a text is in the menu bar; the only commands without are
  // the recent files (added as the File menu opens) and the logic symbol
  // tool.
  std::set<int> withoutText;
  for (const qv::Command& c : Commands()) {
    if (c.caption.empty())
      withoutText.insert(c.id);
    else
      EXPECT_GE(placedWithTableText[c.id], 1) << c.id;
  }
  EXPECT_EQ(withoutText, (std::set<int>{115, 116, 117, 118, 119, kCmdInsertLogicSymbol}));
  // The picture files sit under File and again under Tools.
  EXPECT_EQ(placedWithTableText[kCmdSavePng], 2);
  EXPECT_EQ(FindCommand(12345), nullptr);
}

TEST(SchematicCommandTable, MenuBarToolbarAndKeysFitTogether) {
  std::vector<std::string> popups;
  for (const qv::MenuNode& menu : MainMenuLayout()) {
    EXPECT_EQ(menu.kind, qv::MenuNode::kSubmenu);
    popups.push_back(menu.text);
  }
  const std::vector<std::string> expected = {"&File",    "&Edit",       "&View",  "&Insert", "&Project",
                                             "&Options", "&Simulation", "&Tools", "&Help"};
  EXPECT_EQ(popups, expected);

  // Every toolbar command and every shortcut key reaches an item of the menu
  // bar. No two buttons share a place and no picture is used twice; the
  // places left over are single separators between groups.
  const qv::ToolbarOrder& bar = SchematicToolbar();
  int buttons = 0;
  std::set<int> pictures;
  for (const qv::Command& c : Commands()) {
    if (c.picture < 0) continue;
    ++buttons;
    EXPECT_EQ(std::count(bar.begin(), bar.end(), c.id), 1) << c.id;
    EXPECT_FALSE(c.caption.empty()) << c.id;
    EXPECT_FALSE(c.tip.empty()) << c.id;
    EXPECT_TRUE(pictures.insert(c.picture).second) << c.id;
  }
  for (int id : bar)
    if (id) {
      EXPECT_GE(FindCommand(id)->picture, 0) << id;
    }
  ASSERT_EQ(bar.size(), 26u);
  EXPECT_EQ(buttons, 20);
  EXPECT_NE(bar.front(), 0);
  EXPECT_NE(bar.back(), 0);
  for (std::size_t i = 1; i < bar.size(); ++i) EXPECT_TRUE(bar[i] || bar[i - 1]) << i;
  EXPECT_EQ(FindCommand(kCmdZoomIn)->tip, "Zoom in");
  EXPECT_EQ(FindCommand(kCmdHelpGuide)->tip, "Display help");
  EXPECT_EQ(FindCommand(kCmdQuit)->tip, "");
  for (const qv::Command& c : Commands()) {
    if (!c.keys.empty()) {
      EXPECT_FALSE(c.caption.empty()) << c.id;
    }
  }

  MenuTable context(false);
  for (int id : {kCmdClearSelection, kCmdSelectNodeNet, kCmdUndo, kCmdMoveOnly, kCmdAttributes, kCmdInsertPart,
                 kCmdSimulationSetup, kCmdRunSimulation, kCmdBrowseOutput, kCmdBiasVoltages})
    EXPECT_TRUE(context.Has(id)) << id;
  EXPECT_EQ(context.Text(kCmdBiasVoltages), "Bias &Voltages/Currents");
  MenuTable menuBar(true);
  EXPECT_EQ(menuBar.Text(kCmdBiasVoltages), "Bias &Voltages && Source Currents\tAlt-B");
  EXPECT_EQ(menuBar.Text(kCmdHierarchySaveAs), "&Save As");
}

TEST(SchematicCommandTable, ShortcutKeys) {
  struct Case {
    int key;
    unsigned modifiers;
    bool character;
    int id;
  };
  const Case cases[] = {
      {'R', 0, true, kCmdRotate},
      {'R', kAccelShift, true, kCmdRotate},
      {'R', kAccelCtrl, true, kCmdRunSimulation},
      {'M', kAccelCtrl, true, kCmdMove},
      {'M', kAccelCtrl | kAccelShift, true, kCmdMoveOnly},
      {'W', 0, true, kCmdInsertWire},
      {'W', kAccelCtrl, true, kCmdSaveAndExit},
      {'+', 0, true, kCmdZoomIn},
      {'*', kAccelShift, true, kCmdZoomAll},
      {kKeyBack, kAccelAlt, false, kCmdUndo},
      {kKeyInsert, 0, false, kCmdInsertPart},
      {kKeyInsert, kAccelShift, false, kCmdPaste},
      {kKeyDelete, 0, false, kCmdDelete},
      {kKeyDelete, kAccelShift, false, kCmdCut},
      {kKeyF1, 0, false, kCmdHelpEditor},
      {kKeyF9, 0, false, kCmdRunSimulation},
      {kKeyF9, kAccelCtrl, false, kCmdRunMultiple},
      {'Z', kAccelAlt, true, kCmdRunSimulation},
      // Text Box shows B in its menu text but has no key; plain Q is nothing.
      {'B', 0, true, 0},
      {'Q', 0, true, 0},
      {kKeyF10, 0, false, 0},
      {'X', kAccelAlt | kAccelShift, true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SchematicCommands().FindByKey(c.key, c.modifiers, c.character), c.id) << c.key;

  // No key is claimed twice: each one reaches the command that lists it.
  std::set<std::pair<unsigned, int>> keys;
  for (const qv::Command& c : Commands()) {
    for (const CommandKey& k : c.keys) {
      if (k.key == 0) continue;
      EXPECT_TRUE(keys.insert({k.flags, k.key}).second) << c.id;
      bool character = (k.flags & kAccelChar) || (k.key >= 'A' && k.key <= 'Z');
      unsigned modifiers = k.flags & ~kAccelChar;
      EXPECT_EQ(SchematicCommands().FindByKey(k.key, modifiers, character), c.id) << c.id << " " << k.key;
    }
  }

  // The menus show the key after the tab only where it works.
  for (int id : {kCmdCut, kCmdClearSelection, kCmdHelpEditor, kCmdRunSimulation}) EXPECT_TRUE(ShowsShortcut(id)) << id;
  for (int id : {kCmdInsertTextBox, kCmdSaveAs}) EXPECT_FALSE(ShowsShortcut(id)) << id;
  EXPECT_FALSE(ShowsShortcut(12345));

  // A function key an item shows after its tab runs that item's command
  // (F1 in the Help menu is the editor's page, the page the key opens).
  for (const qv::Command& c : Commands()) {
    if (c.caption.empty()) continue;
    const std::string text = SchematicCommands().MenuLabel(c.id);
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos || text.size() < tab + 3 || text[tab + 1] != 'F') continue;
    const std::string key = text.substr(tab + 2);
    if (key.find_first_not_of("0123456789") != std::string::npos) continue;
    EXPECT_EQ(SchematicCommands().FindByKey(kKeyF1 + std::stoi(key) - 1, 0, false), c.id) << text;
  }
}

}  // namespace
