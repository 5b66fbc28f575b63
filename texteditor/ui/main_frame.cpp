#include "texteditor/ui/main_frame.h"

#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "texteditor/editor_command_ids.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/editor_menus.h"
#include "texteditor/ui/sample_view.h"
#include "texteditor/ui/toolbar_icons.h"
#include "texteditor/ui/wx_command_ids.h"

namespace qv::texteditor {

namespace {

constexpr int kKeyStateMs = 300;

// Pane widths; the message pane takes what is left.
constexpr int kPaneWidths[kPaneCount] = {-1, 110, 20, 50, 36, 40, 36, 36, 40};

}  // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 720)),
      baseTitle_(title),
      keyStateTimer_(this) {
  SetMenuBar(BuildFrameMenuBar(&recentFiles_));
  manager->FileHistoryUseMenu(recentFiles_);

  BuildToolBar();
  wxStatusBar* status = CreateStatusBar(kPaneCount);
  status->SetStatusWidths(kPaneCount, kPaneWidths);
  SetStatusBarPane(kPaneMessage);
  SetStatusText("Ready", kPaneMessage);

  // The table's keys, whichever window has the keyboard; its commands that
  // need no window of their own run with the document manager.
  RouteCommands(*this, EditorCommands(), EditorWxIds());
  DragAcceptFiles(true);
  Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
  Bind(wxEVT_TIMER, &CMainFrame::OnKeyStateTimer, this);
  Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
  keyStateTimer_.Start(kKeyStateMs);
}

CMainFrame::~CMainFrame() {
  keyStateTimer_.Stop();
  OnMainFrameDestroyed();
  if (EditorDocManager() && recentFiles_) EditorDocManager()->FileHistoryRemoveMenu(recentFiles_);
}

void CMainFrame::BuildToolBar() {
  wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  bar->SetToolBitmapSize(wxSize(16, 16));
  AddTools(bar, EditorCommands(), EditorToolbar(),
           [](int picture) { return ToolbarIcon(static_cast<ToolbarIconId>(picture)); }, EditorWxIds());
  bar->Realize();
}

void CMainFrame::SetPaneText(int pane, const wxString& text) {
  if (wxStatusBar* status = GetStatusBar()) {
    if (status->GetStatusText(pane) != text) status->SetStatusText(text, pane);
  }
}

void CMainFrame::ShowEditStatus(int line, int column, const char* lineEnds, bool overwrite, bool readOnly) {
  SetPaneText(kPaneCaret, wxString::Format("Ln %d, Col %d", line, column));
  SetPaneText(kPaneLineEnds, lineEnds);
  SetPaneText(kPaneOverwrite, overwrite ? "OVR" : "");
  SetPaneText(kPaneReadOnly, readOnly ? "Read" : "");
}

void CMainFrame::ClearEditStatus() {
  for (int pane : {kPaneCaret, kPaneLineEnds, kPaneOverwrite, kPaneReadOnly}) SetPaneText(pane, wxString());
}

void CMainFrame::ShowDocumentTitle(const wxString& document) {
  const wxString title = document.empty() ? baseTitle_ : baseTitle_ + " - " + document;
  if (GetTitle() != title) SetTitle(title);
  if (!document.empty()) return;
  ClearEditStatus();
  // The last document's window is going: the document area takes the
  // keyboard, or no key would reach the frame's commands (the window
  // itself takes no keys).
  CallAfter([this] {
    wxDocManager* manager = EditorDocManager();
    if (manager && manager->GetDocumentsVector().empty() && GetClientWindow()) GetClientWindow()->SetFocus();
  });
}

void CMainFrame::OnSize(wxSizeEvent& event) {
  // The documents' hidden text buffers are children of this frame too, so
  // the frame cannot tell which child fills it: the document area does.
  if (wxWindow* client = GetClientWindow()) client->SetSize(GetClientSize());
  event.Skip();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
    wxFileName name(event.GetFiles()[i]);
    name.MakeAbsolute();
    GetDocumentManager()->CreateDocument(name.GetFullPath(), wxDOC_SILENT);
  }
}

void CMainFrame::OnKeyStateTimer(wxTimerEvent&) {
  SetPaneText(kPaneCapsLock, wxGetKeyState(WXK_CAPITAL) ? "CAP" : "");
  SetPaneText(kPaneNumLock, wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "");
  SetPaneText(kPaneScrollLock, wxGetKeyState(WXK_SCROLL) ? "SCRL" : "");
  // Insert switches overwrite without moving the caret; keep the pane true.
  if (auto* view = wxDynamicCast(GetDocumentManager()->GetCurrentView(), CSampleView)) view->ShowStatus();
}

}  // namespace qv::texteditor
