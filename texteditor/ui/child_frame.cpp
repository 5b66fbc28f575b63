/*
 * Sets up the window of one open document with its menu bar and command routing, and keeps its
 * recent files menu registered with the document manager's file history for as long as the window
 * exists.
 */
#include "texteditor/ui/child_frame.h"

#include "texteditor/editor_state.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/editor_menus.h"
#include "texteditor/ui/main_frame.h"

namespace qv::texteditor {

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, CMainFrame* parent)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString(),
                         wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxMAXIMIZE) {
  // Has to precede the history calls, which use the recentFiles_ it receives.
  SetMenuBar(BuildDocumentMenuBar(gEditorState.suiteMode != 0, &recentFiles_));
  if (EditorDocManager()) {
    EditorDocManager()->FileHistoryUseMenu(recentFiles_);
    EditorDocManager()->FileHistoryAddFilesToMenu(recentFiles_);
  }
  // A document's window takes the keys pressed in it, in either mode.
  RouteCommands(*this, EditorCommands(), EditorWxIds());
}

CChildFrame::~CChildFrame() {
  // Otherwise the history would keep a pointer to a destroyed menu.
  if (EditorDocManager() && recentFiles_) EditorDocManager()->FileHistoryRemoveMenu(recentFiles_);
}

}  // namespace qv::texteditor
