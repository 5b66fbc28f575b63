// The editor's commands in one table, and the menus laid out over it: the
// frame's menu while no document is open, the document menus of suite and
// plain mode, a pane's context menu and the main frame's tool bar. Every key
// of the table works in both modes, whatever menu shows it.
//
// Each command's rules are the editor's (menu_state.h) over the window the
// user works in. The commands that need no window of their own run from the
// table with the document manager, which the windows route their commands
// with; those of a document's window (its editing, bookmarks, fonts, panes,
// file and read-only state) are its view's and document's menu events.
#pragma once

#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>

#include "common/command_table.h"
#include "common/ui/wx_command_router.h"

namespace qv::texteditor {

const CommandTable& EditorCommands();
// The editor's numbers lie above the toolkit's range (wx_command_ids.h).
CommandIds EditorWxIds();
MenuLayout FrameMenuLayout();
MenuLayout DocumentMenuLayout(bool suiteMode);
std::vector<MenuNode> ContextMenuLayout();
ToolbarOrder EditorToolbar();

// The recent files go into the File menu's "Recent &Files" submenu; the
// builders hand it back through recentFiles.
wxMenuBar* BuildFrameMenuBar(wxMenu** recentFiles);
wxMenuBar* BuildDocumentMenuBar(bool suiteMode, wxMenu** recentFiles);
wxMenu* BuildContextMenu();
// Every key of the table, with its window-system id: a document window
// runs each as its command in either mode.
std::vector<wxAcceleratorEntry> DocumentWindowKeys(bool suiteMode);

}  // namespace qv::texteditor
