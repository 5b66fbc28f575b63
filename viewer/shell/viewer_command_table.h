// The viewer's commands as one table: for each command its id, menu text
// and key, tool bar picture, the rules that grey and check its menu item,
// and its handler. The menu bar, the tool bar, the keys, the menu states and
// the dispatch of the main window are all made from it, so a command is
// added (or given its handler) in one place.
//
// A command without a handler belongs to a feature the viewer does not have
// yet: its item is shown, and stays grey.
#pragma once

#include <string>
#include <vector>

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

// What a command asks of the main window; the window is the host.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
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

enum class MenuItemKind { kNormal, kCheck };

struct ViewerCommandEntry {
  int id = 0;
  // The menu text without its key; null for the recent-file items, which
  // the File menu makes from the list.
  const char* text = nullptr;
  // The key shown beside the text ("Ctrl+O"), and a second key that runs
  // the command too without being shown; null: none.
  const char* key = nullptr;
  const char* secondKey = nullptr;
  MenuItemKind kind = MenuItemKind::kNormal;
  // Its tool bar button (kIconNone: none) and the button's tip.
  ViewerIcon picture = kIconNone;
  const char* tip = nullptr;
  // Whether the item is available now (null: always), whether a check
  // item shows its mark, and the text an item changes to (empty: it keeps
  // its text).
  bool (*enabled)() = nullptr;
  bool (*checked)() = nullptr;
  std::string (*changingText)() = nullptr;
  // Runs the command; null: not in this viewer yet.
  void (*handler)(int id, CommandHost& host) = nullptr;
  // The command loads or replaces data: the plots are not drawn while it
  // runs.
  bool loading = false;
};

// Every command once, in id order.
const std::vector<ViewerCommandEntry>& ViewerCommandTable();
// The entry of an id; null for an id that is no command.
const ViewerCommandEntry* FindViewerCommand(int id);

// One place of the menu bar: an item, a separator, or a submenu with its
// title. An item that shows a command a second time may have a text of its
// own, shown without the key.
struct MenuNode {
  enum Kind { kItem, kSeparator, kSubmenu };
  Kind kind = kItem;
  int id = 0;
  const char* text = nullptr;
  std::vector<MenuNode> children;
};
// The menus of the bar, in order (each a submenu node).
const std::vector<MenuNode>& ViewerMenuBar();
// The label of an item: the command's text and its key ("&Open\tCtrl+O"),
// or the item's own text.
std::string ViewerMenuLabel(const MenuNode& item);

// The tool bar in order: command ids, 0 for a separator.
const std::vector<int>& ViewerToolBar();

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
