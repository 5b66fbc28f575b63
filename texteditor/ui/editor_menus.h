// The editor's commands in one table, and the menus laid out over it: the
// frame's menu while no document is open, the document menus of suite and
// plain mode, a pane's context menu and the main frame's tool bar. Every key
// of the table works in both modes, whatever menu shows it.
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
