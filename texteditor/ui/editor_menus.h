// The editor's command table (editor_command_table.h) over the program's
// windows, and its menu bars, context menu and keys in the toolkit.
#pragma once

#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>

#include "common/command_table.h"
#include "common/ui/wx_command_router.h"
#include "texteditor/editor_command_table.h"

namespace qv::texteditor {

// The table over the document manager and the main window, whichever are
// there now.
const CommandTable& EditorCommands();
// The editor's numbers lie above the toolkit's range (wx_command_ids.h).
CommandIds EditorWxIds();

// The recent files go into the File menu's "Recent &Files" submenu; the
// builders hand it back through recentFiles.
wxMenuBar* BuildFrameMenuBar(wxMenu** recentFiles);
wxMenuBar* BuildDocumentMenuBar(bool suiteMode, wxMenu** recentFiles);
wxMenu* BuildContextMenu();
// Every key of the table, with its window-system id: a document window
// runs each as its command in either mode.
std::vector<wxAcceleratorEntry> DocumentWindowKeys(bool suiteMode);

}  // namespace qv::texteditor
