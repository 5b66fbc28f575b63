// A document window's view: its panes on the document's text, the editing,
// find, bookmark and font commands, and in suite mode the circuit the window
// names when it has the focus.
#pragma once

#include <wx/docview.h>
#include <wx/fdrepdlg.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "texteditor/circuit_view.h"
#include "texteditor/menu_state.h"

namespace qv::texteditor {

class CSampleDoc;
class EditorPane;
class PaneGrid;

class CSampleView : public wxView {
 public:
  CSampleView();
  ~CSampleView() override;

  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC*) override {}
  void OnUpdate(wxView* sender, wxObject* hint) override;
  bool OnClose(bool deleteWindow) override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  void OnChangeFilename() override;
  wxPrintout* OnCreatePrintout() override;

  CSampleDoc* Document() const;
  const CircuitViewState& CircuitState() const { return circuit_; }
  EditorPane* ActivePane() const;
  std::vector<EditorPane*> Panes() const;
  ActiveViewInfo ViewInfo() const;

  // From the panes.
  void OnPaneFocus(EditorPane* pane);
  void OnPaneChanged(EditorPane* pane);
  bool BackspaceAtStartOfLine() const { return backspaceAtStartOfLine_; }
  bool DragAndDrop() const { return dragAndDrop_; }

  // Rows and columns of panes (1 or 2 each).
  void SetSplit(int rows, int columns);
  // The status bar panes of the active pane.
  void ShowStatus() const;

  // Searches the active pane from the selection; false (after saying so)
  // when the text is not there.
  bool FindNext(bool forward);

 private:
  // Names this window's circuit the current one (suite mode): on focus, on
  // activation and once the document has its name.
  void PublishCircuit();
  // A menu is opening: Paste's rule reads what the clipboard offers now.
  void OnMenuOpen(wxMenuEvent& event);
  void OnEditCommand(wxCommandEvent& event);
  void OnBookmarkCommand(wxCommandEvent& event);
  void OnFontCommand(wxCommandEvent& event);
  void OnWindowCommand(wxCommandEvent& event);
  void OnFileCommand(wxCommandEvent& event);
  void OnRestoreOriginalFile(wxCommandEvent& event);
  void OnFindDialog(wxFindDialogEvent& event);
  void ShowFindDialog(bool replace);
  void ReplaceAll();

  CircuitViewState circuit_;
  wxWeakRef<PaneGrid> grid_;
  std::vector<wxWeakRef<EditorPane>> panes_;
  wxWeakRef<EditorPane> activePane_;
  wxWeakRef<wxFindReplaceDialog> findDialog_;
  bool backspaceAtStartOfLine_ = true;
  bool dragAndDrop_ = true;
  bool statusPending_ = false;

  wxDECLARE_DYNAMIC_CLASS(CSampleView);
};

// The search of Find, Find Next and Replace, shared by every window.
wxFindReplaceData& EditorFindData();

// The window the user works in as the command rules see it: the document
// manager's view (its current one, else the one view open); no window
// present when there is none.
ActiveViewInfo ActiveEditorViewInfo();

}  // namespace qv::texteditor
