#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/unasked_end_save.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/printdlg.h>

#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_command_line.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_profile.h"
#include "texteditor/editor_state.h"
#include "texteditor/file_filters.h"
#include "texteditor/suite_settings.h"
#include "texteditor/tool_commands.h"
#include "texteditor/ui/main_frame.h"
#include "texteditor/ui/sample_doc.h"
#include "texteditor/ui/sample_view.h"
#include "texteditor/ui/wx_command_ids.h"
#include "texteditor/ui/wx_profile_store.h"

namespace qv::texteditor {

namespace {

CEditorDocManager* gDocManager = nullptr;
CMainFrame* gMainFrame = nullptr;

constexpr const char* kRecentFilesGroup = "/Recent File List";

// The one document type of a mode; it takes any file, since circuits,
// models and command files come with all sorts of names.
class CSampleDocTemplate : public wxDocTemplate {
 public:
  using wxDocTemplate::wxDocTemplate;
  bool FileMatchesTemplate(const wxString&) override { return true; }
};

// The framework side of the tool commands.
class WxEditorHost : public EditorHost {
 public:
  bool OpenDocument(const std::string& path) override {
    return gDocManager && gDocManager->OpenDocumentFile(path) != nullptr;
  }
  bool SaveDocumentIfModified(const std::string& path) override {
    if (!gDocManager) return false;
    wxDocument* doc = gDocManager->FindDocumentByPath(AbsolutePath(path));
    if (!doc || !doc->IsModified()) return true;
    return doc->Save();
  }
  static wxString AbsolutePath(const std::string& path) {
    wxFileName name(wxString::FromUTF8(path));
    name.MakeAbsolute();
    return name.GetFullPath();
  }
};

WxEditorHost& Host() {
  static WxEditorHost host;
  return host;
}

}  // namespace

CEditorDocManager* EditorDocManager() { return gDocManager; }
CMainFrame* EditorMainFrame() { return gMainFrame; }
void OnMainFrameDestroyed() { gMainFrame = nullptr; }

// The manager is set up once it is one of ours: set up by its base, it
// would make the base's file history, whose items carry the toolkit's
// numbers, which no command of the editor's has.
CEditorDocManager::CEditorDocManager() : wxDocManager(0, false) { Initialize(); }

wxFileHistory* CEditorDocManager::OnCreateFileHistory() { return new wxFileHistory(kRecentFileCount, WxId(kCmdFileMru1)); }

wxString CEditorDocManager::MakeNewDocumentName() { return wxString::Format("Untitled%d", ++untitledCount_); }

wxString CEditorDocManager::MakeFrameTitle(wxDocument* doc) {
  return doc ? doc->GetUserReadableName() : wxTheApp->GetAppDisplayName();
}

wxDocument* CEditorDocManager::OpenDocumentFile(const std::string& path) {
  const wxString full = WxEditorHost::AbsolutePath(path);
  if (wxDocument* open = FindDocumentByPath(full)) {
    if (wxView* view = open->GetFirstView()) {
      if (wxWindow* frame = view->GetFrame()) frame->Raise();
      view->Activate(true);
    }
    return open;
  }
  return CreateDocument(full, wxDOC_SILENT);
}

void CEditorDocManager::OpenChosenFile() {
  wxFileDialog dialog(gMainFrame, "Open", wxString(), wxString::FromUTF8(gEditorState.circuitFile),
                      wxString::FromUTF8(DialogWildcard(OpenFileFilters())), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  OpenDocumentFile(std::string(dialog.GetPath().utf8_str()));
}

void CEditorDocManager::OpenRecentFile(int n) {
  if (n < 0 || static_cast<size_t>(n) >= GetHistoryFilesCount()) return;
  const wxString path = GetHistoryFile(static_cast<size_t>(n));
  if (!wxFileName::FileExists(path)) {
    OnMRUFileNotExist(static_cast<unsigned>(n), path);
    return;
  }
  OpenDocumentFile(std::string(path.utf8_str()));
}

// Page Setup and Printer Setup: the toolkit's print dialog only runs inside
// a print job, so the printer and its paper are chosen in its page set-up
// dialog, which names the printer the paper is for.
void CEditorDocManager::SetUpPage() {
  wxPageSetupDialog dialog(gMainFrame, &GetPageSetupDialogData());
  if (dialog.ShowModal() == wxID_OK) GetPageSetupDialogData() = dialog.GetPageSetupDialogData();
}

void CEditorDocManager::ShowChosenModelFile() {
  wxFileDialog dialog(gMainFrame, "Open SPICE Model File", wxString(), lastModelFile_,
                      wxString::FromUTF8(DialogWildcard(ModelFileFilters())), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  lastModelFile_ = dialog.GetPath();
  ShowModelFile(std::string(lastModelFile_.utf8_str()));
}

EditorHost& CEditorDocManager::Tools() { return Host(); }

CMainFrame* InitEditorInstance(const std::vector<std::string>& args, const std::string& programFolder) {
  wxTheApp->SetAppDisplayName("Quorvane Editor");
  wxConfigBase* config = EditorConfig();
  WxProfileStore profile(config);

  ParseEditorCommandLine(args, programFolder);

  gDocManager = new CEditorDocManager;
  gDocManager->SetMaxDocsOpen(1000);
  ReadFontProfile(profile);
  ReadSupportProfile(profile);

  const bool suite = gEditorState.suiteMode != 0;
  new CSampleDocTemplate(gDocManager, suite ? "SPICE Circuit Files" : "Text Files", suite ? "*.cir" : "*.txt",
                         wxString(), suite ? "cir" : "txt", "TextFileType", "TEXT File Type",
                         wxCLASSINFO(CSampleDoc), wxCLASSINFO(CSampleView));

  gMainFrame = new CMainFrame(gDocManager, "Quorvane Circuit File Editor");
  config->SetPath(kRecentFilesGroup);
  gDocManager->FileHistoryLoad(*config);
  config->SetPath("/");
  gDocManager->FileHistoryAddFilesToMenu();

  if (suite) {
    OpenSuiteIni();
    ReadEditorSettings();
  }

  if (!gEditorState.circuitFile.empty())
    gDocManager->OpenDocumentFile(gEditorState.circuitFile);
  else
    gDocManager->CreateNewDocument();

  if (gEditorState.showMaximised) gMainFrame->Maximize(true);
  gMainFrame->Show(true);
  ShowUnaskedSaveNote();
  return gMainFrame;
}

void ExitEditorInstance() {
  if (wxConfigBase* config = wxConfigBase::Get(false)) {
    WxProfileStore profile(config);
    WriteFontProfile(profile);
    if (gDocManager) {
      config->SetPath(kRecentFilesGroup);
      gDocManager->FileHistorySave(*config);
      config->SetPath("/");
    }
    config->Flush();
  }
  delete gDocManager;
  gDocManager = nullptr;
  gMainFrame = nullptr;
}

}  // namespace qv::texteditor
