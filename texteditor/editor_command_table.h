// The editor's commands in one table, and the menus laid out over it: the
// frame's menu while no document is open, the document menus of suite and
// plain mode, a pane's context menu and the main frame's tool bar. Every key
// of the table works in both modes, whatever menu shows it.
//
// Each command's rules are the editor's (menu_state.h) over the window the
// user works in. The commands that need no window of their own run from the
// table on its host, the editor's windows as the table sees them; those of a
// document's window (its editing, bookmarks, fonts, panes, file and
// read-only state) are its view's and document's menu events.
#pragma once

#include <vector>

#include "common/command_table.h"
#include "texteditor/menu_state.h"

namespace qv::texteditor {

class EditorHost;

// The recent files of the File menu.
inline constexpr int kRecentFileCount = 4;

// The pictures of the editor's tool bar, by their numbers in the table.
enum ToolbarIconId : int {
  kIconNew,
  kIconOpen,
  kIconSave,
  kIconPrint,
  kIconCut,
  kIconCopy,
  kIconPaste,
  kIconUndo,
  kIconRedo,
  kIconFind,
  kIconFindNext,
  kIconFindPrevious,
  kIconReplace,
  kIconToggleBookmark,
  kIconNextBookmark,
  kIconPreviousBookmark,
  kIconClearBookmarks,
  kIconRunSimulation,
  kIconSimulatorReference,
  kIconCount
};

// What the table's rules and handlers ask of the editor's windows.
class EditorCommandHost {
 public:
  virtual ~EditorCommandHost() = default;
  // The document window the user works in, as the rules read it.
  virtual ActiveViewInfo ActiveView() = 0;
  // File: a new document, the file chosen in the open dialog, the nth recent
  // file (from 0), Page Setup and Printer Setup, and Exit (the main window
  // closed).
  virtual void NewDocument() = 0;
  virtual void OpenChosenFile() = 0;
  virtual void OpenRecentFile(int n) = 0;
  virtual void SetUpPage() = 0;
  virtual void CloseMainWindow() = 0;
  // View: whether the main window's tool bar (kCmdViewToolbar) or status bar
  // (kCmdViewStatusBar) is shown, and the bar shown or hidden.
  virtual bool BarShown(int id) = 0;
  virtual void ToggleBar(int id) = 0;
  // Tools: the model file chosen in its dialog shown, the model library
  // searched, a model file encrypted; Help's About box.
  virtual void ShowChosenModelFile() = 0;
  virtual void SearchModelLibrary() = 0;
  virtual void EncryptModelFile() = 0;
  virtual void ShowAbout() = 0;
  // The documents as the simulation and tool commands reach them.
  virtual EditorHost& Documents() = 0;
};

// The table over host, which must outlive it.
CommandTable EditorCommandTable(EditorCommandHost& host);
MenuLayout FrameMenuLayout();
MenuLayout DocumentMenuLayout(bool suiteMode);
std::vector<MenuNode> ContextMenuLayout();
ToolbarOrder EditorToolbar();

}  // namespace qv::texteditor
