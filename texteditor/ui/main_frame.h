// The editor's main window: the multi-document frame with its menu while no
// document is open, the tool bar, the status bar and dropped files.
#pragma once

#include <wx/docmdi.h>
#include <wx/timer.h>

namespace qv::texteditor {

// Status bar panes in order.
enum StatusPane : int {
  kPaneMessage = 0,
  kPaneCaret,      // "Ln %d, Col %d"
  kPaneBlank,
  kPaneLineEnds,   // "DOS", "UNIX" or "MAC"
  kPaneOverwrite,  // "OVR"
  kPaneReadOnly,   // "Read"
  kPaneCapsLock,
  kPaneNumLock,
  kPaneScrollLock,
  kPaneCount
};

class CMainFrame : public wxDocMDIParentFrame {
 public:
  CMainFrame(wxDocManager* manager, const wxString& title);
  ~CMainFrame() override;

  // The caret, line-end and mode panes of the active window.
  void ShowEditStatus(int line, int column, const char* lineEnds, bool overwrite, bool readOnly);
  void ClearEditStatus();
  // "Quorvane Circuit File Editor - <document>", or the plain title.
  void ShowDocumentTitle(const wxString& document);

 private:
  void BuildToolBar();
  void OnSize(wxSizeEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnKeyStateTimer(wxTimerEvent& event);
  void SetPaneText(int pane, const wxString& text);

  wxString baseTitle_;
  wxTimer keyStateTimer_;
  wxMenu* recentFiles_ = nullptr;
};

}  // namespace qv::texteditor
