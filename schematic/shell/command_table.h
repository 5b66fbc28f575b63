// Every command of the schematic editor's main window in one table: its id,
// its menu text, its shortcut keys, its tool bar button, the rules that
// enable and mark its menu item, and the handler that runs it. The menu bar,
// the context menu, the shortcut keys, the tool bar, the menu rules and the
// dispatch are all read from here.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/command_table.h"

// The keys and item kinds are the suite's (common/command_table.h).
using qv::CommandKey;
using qv::MenuItemKind;
using enum qv::AcceleratorKey;
using qv::kAccelAlt;
using qv::kAccelChar;
using qv::kAccelCtrl;
using qv::kAccelShift;

// The pictures of the tool bar, numbered by their place in the classic
// image strip.
enum class ToolbarPicture {
  None = -1,
  New = 0,
  Open = 1,
  Save = 2,
  Print = 3,
  Cut = 4,
  Copy = 5,
  Paste = 6,
  Find = 9,
  ZoomOut = 13,
  ZoomIn = 14,
  ZoomAll = 15,
  Run = 17,
  Help = 18,
  Part = 19,
  PowerRail = 21,
  Ground = 22,
  LabelNode = 23,
  ModelDatabase = 25,
  Text = 26,
  Wire = 27,
};

// A command's button: its place on the bar (the places no command takes
// are separators), its picture and its tooltip.
struct ToolbarButton {
  int slot = -1;  // -1: not on the bar
  ToolbarPicture picture = ToolbarPicture::None;
  int tooltipId = 0;
  const char* tooltip = nullptr;
};

// Which menus a command's rules run on: the menu bar only, or the context
// menu as well (the Edit rules).
enum class RuleScope { MenuBar, EveryMenu };

// A rule over the editor's state. An enable rule either enables its item
// when the test holds and grays it otherwise, or only grays it (and leaves
// it as it is when the test holds).
struct EnableRule {
  bool (*test)() = nullptr;
  bool onlyGrays = false;
};
constexpr EnableRule EnabledWhen(bool (*test)()) { return {test, false}; }
constexpr EnableRule GrayedUnless(bool (*test)()) { return {test, true}; }

// What a handler is given: the main window (the owner of its dialogs), the
// command id, and whether the command's item carries its mark now, as the
// command's check rule says: a toggling tool or mode starts when it has none
// and ends when it has one. The rule reads the program's state, never the
// item, since the toolkit has already flipped the item clicked.
struct CommandCall {
  void* window;
  int id;
  bool checked;
};

struct CommandEntry {
  int id = 0;
  MenuItemKind kind = MenuItemKind::Item;
  // The menu bar's text, with its '&' mnemonic and, after a tab, the key
  // shown; null for a command without an item of its own.
  const char* text = nullptr;
  // For a text that follows the state: the text now, or "" to keep the
  // one the item has.
  std::string (*textNow)() = nullptr;
  std::array<CommandKey, 3> keys = {};
  // The text names a key that works though it is no shortcut of the
  // command (a key of the drawing window, or help), so the menu shows it.
  bool showsKey = false;
  ToolbarButton tool = {};
  RuleScope scope = RuleScope::MenuBar;
  EnableRule enabled = {};
  bool (*checked)() = nullptr;
  void (*run)(const CommandCall& call) = nullptr;
};

// Every command, in the order of the menu bar; a command appears once.
std::span<const CommandEntry> Commands();
// The command of an id; null when there is none.
const CommandEntry* FindCommand(int id);

// The command of a key press: key as an upper-case letter or character for
// character keys, modifiers as kAccel flags; 0 when no command has the key.
int FindAccelerator(int key, unsigned modifiers, bool isCharacter);
// Whether the menus show the key written after the tab of the command's
// text: it has a shortcut, or its key works elsewhere.
bool ShowsShortcut(int id);

// Whether the command's feature is built: one still to come keeps its item
// greyed and its keys and button do nothing, rather than run an empty
// handler.
bool CommandBuilt(int id);

// The tool bar from left to right: a command per button, null for a
// separator.
std::vector<const CommandEntry*> ToolbarLayout();
