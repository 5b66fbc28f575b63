// Every command of the schematic editor's main window in one table of the
// suite's command type (common/command_table.h): its id, its menu text, its
// shortcut keys, its tool bar picture, the rules that enable and mark its
// menu item, and the handler that runs it. The menu bar, the context menu,
// the shortcut keys, the tool bar, the menu rules and the dispatch are all
// read from here.
#pragma once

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

// The pictures of the tool bar (a command's picture number), numbered by
// their place in the classic image strip.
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

constexpr int Picture(ToolbarPicture picture) { return static_cast<int>(picture); }

// The main window as the table's handlers are given it (the host the table
// runs with): the window that the commands' dialogs and message boxes
// belong to, as the shell's functions take it.
class SchematicCommandHost : public qv::CommandHost {
 public:
  virtual void* OwnerWindow() = 0;
};

// The schematic editor's commands, in the order of the menu bar; a command
// appears once. A handler is given the main window as its host. The recent
// files and the logic symbol tool have no caption: they have no item of
// their own in the menu bar's layout.
const qv::CommandTable& SchematicCommands();
std::span<const qv::Command> Commands();
// The command of an id; null when there is none.
const qv::Command* FindCommand(int id);

// Whether the menus show a key after the command's caption: it has a key,
// or its key works elsewhere (a key of the drawing window).
bool ShowsShortcut(int id);

// Whether the command's feature is built: one still to come keeps its item
// greyed and its keys and button do nothing, rather than run an empty
// handler.
bool CommandBuilt(int id);

// Whether the command's rules run on the context menu as well as on the
// menu bar (the Edit commands).
bool RunsOnEveryMenu(int id);
// Whether the command's enable rule only greys its item, and leaves it as it
// is when the rule holds.
bool RuleOnlyGreys(int id);
// For a command whose menu text follows the state: the text now (with the
// key after a tab), or "" to keep the one the item has.
std::string CommandTextNow(int id);

// The tool bar from left to right: command ids, 0 for a separator.
const qv::ToolbarOrder& SchematicToolbar();
