// The viewer's commands as one table: for each command its id, menu text
// and keys, tool bar picture, the rules that grey and check its menu item,
// and its handler. The menu bar, the tool bar, the keys, the menu states and
// the dispatch of the main window are all made from it, so a command is
// added (or given its handler) in one place.
//
// A command without a handler belongs to a feature the viewer does not have
// yet: its item is shown, and stays grey.
#pragma once

#include <string>

#include "common/command_table.h"
#include "viewer/data/data_file_kind.h"
#include "viewer/shell/viewer_command_ids.h"

namespace qv::viewer {

// The pictures of the tool bar (shell/ui/viewer_toolbar_icons.h draws them).
enum ViewerIcon : int {
  kIconNone = -1,
  kIconOpen,
  kIconPrint,
  kIconAutoPlot,
  kIconProbe,
  kIconAddTrace,
  kIconDeleteTrace,
  kIconZoomArea,
  kIconZoomAll,
  kIconCursor,
  kIconAddLabel,
  kIconHelp,
  kViewerIconCount
};

// What a command asks of the main window; the window is the host the table
// runs with.
class CommandHost : public qv::CommandHost {
 public:
  // Closes the main window, and the program with it.
  virtual void CloseWindow() = 0;
  // The Open dialog: the file chosen and the kind its filter stands for
  // (kKindFromExtension for all files); false when cancelled.
  virtual bool ChooseDataFile(std::string* path, DataFileKind* kind) = 0;
  // The script file dialog; false when cancelled.
  virtual bool ChooseScriptFile(std::string* path) = 0;
  // The font dialog on the plot font, and back to the default font.
  virtual void ChoosePlotFont() = 0;
  virtual void UseDefaultPlotFont() = 0;
  // The Status dialog.
  virtual void ShowStatusDialog() = 0;
  // The Tabulate command with the window's name dialog.
  virtual void Tabulate() = 0;
  // The window the printer dialogs belong to (null: none).
  virtual void* OwnerWindow() { return nullptr; }
};

// Every command once, in id order, of the suite's command type
// (common/command_table.h). A handler is given the CommandHost as its host;
// a command without one belongs to a feature the viewer does not have yet.
const qv::CommandTable& ViewerCommands();
// The command of an id; null for an id that is no command.
const qv::Command* FindViewerCommand(int id);

// The menus of the bar, in order (each a submenu node). A command's second
// place has a text of its own, shown without the key.
const qv::MenuLayout& ViewerMenuBar();

// The tool bar in order: command ids, 0 for a separator.
const qv::ToolbarOrder& ViewerToolBar();

struct MenuItemState {
  bool enabled = true;
  bool checked = false;
  std::string text;  // non-empty: the item's text changes to this
};
// The state a menu item shows when a menu opens (recomputed every time) by
// its command's rules.
MenuItemState ViewerMenuItemState(int id);
// Whether the command is in this viewer and its rule lets it run now.
bool ViewerCommandAvailable(int id);
bool IsLoadingCommand(int id);
// Runs the command's handler with the host; false when the id has none.
bool RunViewerCommand(int id, CommandHost& host);

}  // namespace qv::viewer
