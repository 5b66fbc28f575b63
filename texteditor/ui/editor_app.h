// The editor's application: its start and end, the document manager with the
// commands of the application, and the program's windows.
#pragma once

#include <wx/docview.h>

#include <string>
#include <vector>

namespace qv::texteditor {

class CMainFrame;

// The document manager: File Open with the editor's filters, the recent
// files, and the commands that do not belong to a window (the simulation and
// tool commands act on the current circuit, which the focused window names).
class CEditorDocManager : public wxDocManager {
 public:
  CEditorDocManager();

  wxFileHistory* OnCreateFileHistory() override;
  wxString MakeNewDocumentName() override;
  wxString MakeFrameTitle(wxDocument* doc) override;

  // Opens path as a document (made absolute), activating it when it is open
  // already. Null when it cannot be opened.
  wxDocument* OpenDocumentFile(const std::string& path);

 private:
  void OnCommandUi(wxUpdateUIEvent& event);
  void OnFileNew(wxCommandEvent& event);
  void OnFileOpenCommand(wxCommandEvent& event);
  void OnRecentFile(wxCommandEvent& event);
  void OnPrintSetup(wxCommandEvent& event);
  void OnAppCommand(wxCommandEvent& event);
  void OnSimulationCommand(wxCommandEvent& event);
  void OnToolCommand(wxCommandEvent& event);

  int untitledCount_ = 0;
};

// The start of the program (after the wx application exists): reads the
// command line and the settings, creates the main window and opens the
// command line's file or a new document. programFolder is the folder of the
// program file. Null when the main window cannot be made.
CMainFrame* InitEditorInstance(const std::vector<std::string>& args, const std::string& programFolder);
// The end: the font settings and recent files written back, the document
// manager deleted. The main window is destroyed by its own closing.
void ExitEditorInstance();

CEditorDocManager* EditorDocManager();
CMainFrame* EditorMainFrame();
// The main window tells when it goes.
void OnMainFrameDestroyed();

}  // namespace qv::texteditor
