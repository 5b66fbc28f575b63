// The editor's menus: the frame's menu while no document is open, the
// document menus of suite and plain mode, the context menu of a pane, and
// the accelerators that no menu item shows.
#pragma once

#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>

namespace qv::texteditor {

// The recent files go into the File menu's "Recent Files" submenu; the
// builders hand it back through recentFiles.
wxMenuBar* BuildFrameMenuBar(wxMenu** recentFiles);
wxMenuBar* BuildDocumentMenuBar(bool suiteMode, wxMenu** recentFiles);
wxMenu* BuildContextMenu();
wxAcceleratorTable BuildEditorAccelerators();
// Every key a document window's menus show, and those of the accelerators:
// keys the editing control leaves to the window.
std::vector<wxAcceleratorEntry> DocumentWindowKeys(bool suiteMode);

}  // namespace qv::texteditor
