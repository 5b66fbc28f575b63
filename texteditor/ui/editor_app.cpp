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
#include "texteditor/menu_state.h"
#include "texteditor/suite_settings.h"
#include "texteditor/tool_commands.h"
#include "texteditor/ui/about_dialog.h"
#include "texteditor/ui/main_frame.h"
#include "texteditor/ui/model_dialogs.h"
#include "texteditor/ui/sample_doc.h"
#include "texteditor/ui/sample_view.h"
#include "texteditor/ui/wx_command_ids.h"
#include "texteditor/ui/wx_profile_store.h"

namespace qv::texteditor {

namespace {

CEditorDocManager* gDocManager = nullptr;
CMainFrame* gMainFrame = nullptr;

constexpr int kRecentFileCount = 4;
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

CEditorDocManager::CEditorDocManager() {
  Bind(wxEVT_UPDATE_UI, &CEditorDocManager::OnCommandUi, this, WxId(kCmdEditReadOnly), WxId(kCmdViewStatusBar));
  Bind(wxEVT_MENU, &CEditorDocManager::OnFileNew, this, WxId(kCmdFileNew));
  Bind(wxEVT_MENU, &CEditorDocManager::OnFileOpenCommand, this, WxId(kCmdFileOpen));
  Bind(wxEVT_MENU, &CEditorDocManager::OnRecentFile, this, WxId(kCmdFileMru1), WxId(kCmdFileMru1 + kRecentFileCount - 1));
  Bind(wxEVT_MENU, &CEditorDocManager::OnPrintSetup, this, WxId(kCmdFilePageSetup), WxId(kCmdFilePrintSetup));
  for (int id : {kCmdAppExit, kCmdAppAbout, kCmdViewToolbar, kCmdViewStatusBar, kCmdHelpEditor, kCmdHelpUsersGuide,
                 kCmdHelpSimulatorReference, kCmdAppHelpEditor, kCmdAppHelpUsersGuide, kCmdAppHelpSimulatorReference,
                 kCmdHelpViewer, kCmdSupportServices, kCmdSupportRequestMail})
    Bind(wxEVT_MENU, &CEditorDocManager::OnAppCommand, this, WxId(id));
  for (int id : {kCmdRunSimulation, kCmdSelectDefaultSimulator, kCmdSelectXspiceSimulator, kCmdSelectLtspiceSimulator,
                 kCmdSelectOtherSimulator, kCmdPlotOutputData, kCmdBrowseOutputFile, kCmdOpenMiscCommandsFile,
                 kCmdOpenAlterCommandsFile, kCmdBrowseSetupCommandsFile, kCmdSetupSimulationOptions})
    Bind(wxEVT_MENU, &CEditorDocManager::OnSimulationCommand, this, WxId(id));
  for (int id : {kCmdModelLibraryDatabase, kCmdCalculator, kCmdWriteFlatNetlist, kCmdOpenModelFile,
                 kCmdSearchModelLibraryFile, kCmdEncryptModelFile})
    Bind(wxEVT_MENU, &CEditorDocManager::OnToolCommand, this, WxId(id));
}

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

void CEditorDocManager::OnCommandUi(wxUpdateUIEvent& event) {
  const int id = CommandOf(event.GetId());
  if (id == kCmdViewToolbar || id == kCmdViewStatusBar) {
    wxWindow* bar = !gMainFrame                 ? nullptr
                    : id == kCmdViewToolbar ? static_cast<wxWindow*>(gMainFrame->GetToolBar())
                                            : static_cast<wxWindow*>(gMainFrame->GetStatusBar());
    event.Check(bar && bar->IsShown());
    return;
  }
  // A window's own rules come first (the view answers before the manager);
  // here there is no window.
  const CommandUiState state = EditorCommandUiState(id, ActiveViewInfo());
  if (!state.known) {
    event.Skip();
    return;
  }
  event.Enable(state.enabled);
}

void CEditorDocManager::OnFileNew(wxCommandEvent&) { CreateNewDocument(); }

void CEditorDocManager::OnFileOpenCommand(wxCommandEvent&) {
  wxFileDialog dialog(gMainFrame, "Open", wxString(), wxString::FromUTF8(gEditorState.circuitFile),
                      wxString::FromUTF8(DialogWildcard(OpenFileFilters())), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  OpenDocumentFile(std::string(dialog.GetPath().utf8_str()));
}

void CEditorDocManager::OnRecentFile(wxCommandEvent& event) {
  const size_t n = static_cast<size_t>(CommandOf(event.GetId()) - kCmdFileMru1);
  if (n >= GetHistoryFilesCount()) return;
  const wxString path = GetHistoryFile(n);
  if (!wxFileName::FileExists(path)) {
    OnMRUFileNotExist(static_cast<unsigned>(n), path);
    return;
  }
  OpenDocumentFile(std::string(path.utf8_str()));
}

// Page Setup and Printer Setup: the toolkit's print dialog only runs inside
// a print job, so the printer and its paper are chosen in its page set-up
// dialog, which names the printer the paper is for.
void CEditorDocManager::OnPrintSetup(wxCommandEvent&) {
  wxPageSetupDialog dialog(gMainFrame, &GetPageSetupDialogData());
  if (dialog.ShowModal() == wxID_OK) GetPageSetupDialogData() = dialog.GetPageSetupDialogData();
}

void CEditorDocManager::OnAppCommand(wxCommandEvent& event) {
  switch (CommandOf(event.GetId())) {
    case kCmdAppExit:
      if (gMainFrame) gMainFrame->Close();
      break;
    case kCmdAppAbout: ShowAboutDialog(gMainFrame); break;
    case kCmdViewToolbar:
    case kCmdViewStatusBar: {
      if (!gMainFrame) break;
      wxWindow* bar = CommandOf(event.GetId()) == kCmdViewToolbar ? static_cast<wxWindow*>(gMainFrame->GetToolBar())
                                                       : static_cast<wxWindow*>(gMainFrame->GetStatusBar());
      if (bar) {
        bar->Show(!bar->IsShown());
        gMainFrame->SendSizeEvent();
      }
      break;
    }
    case kCmdHelpEditor:
    case kCmdAppHelpEditor: OpenHelpManual(1); break;
    case kCmdHelpUsersGuide:
    case kCmdAppHelpUsersGuide: OpenHelpManual(2); break;
    case kCmdHelpSimulatorReference:
    case kCmdAppHelpSimulatorReference: OpenHelpManual(3); break;
    case kCmdHelpViewer: OpenHelpManual(4); break;
    case kCmdSupportServices: OpenSupportServices(); break;
    case kCmdSupportRequestMail: SendSupportRequestMail(); break;
    default: event.Skip(); break;
  }
}

void CEditorDocManager::OnSimulationCommand(wxCommandEvent& event) {
  switch (CommandOf(event.GetId())) {
    case kCmdRunSimulation: RunSimulation(Host()); break;
    case kCmdSelectDefaultSimulator: SelectEngine(kEngineSuite); break;
    case kCmdSelectXspiceSimulator: SelectEngine(kEngineXspice); break;
    case kCmdSelectLtspiceSimulator: SelectEngine(kEngineLtspice); break;
    case kCmdSelectOtherSimulator: SelectEngine(kEngineOther); break;
    case kCmdPlotOutputData: PlotOutputData(); break;
    case kCmdBrowseOutputFile: BrowseOutputFile(); break;
    case kCmdOpenMiscCommandsFile: OpenCommandsSideFile(Host(), ".mis"); break;
    case kCmdOpenAlterCommandsFile: OpenCommandsSideFile(Host(), ".alt"); break;
    case kCmdBrowseSetupCommandsFile: BrowseSetupCommandsFile(Host()); break;
    default: break;  // Setup Simulation Options does nothing here
  }
}

void CEditorDocManager::OnToolCommand(wxCommandEvent& event) {
  switch (CommandOf(event.GetId())) {
    case kCmdModelLibraryDatabase: StartModelLibraryDatabase(); break;
    case kCmdCalculator: StartCalculator(); break;
    case kCmdWriteFlatNetlist: WriteFlattenedNetlist(Host()); break;
    case kCmdSearchModelLibraryFile: SearchModelLibrary(gMainFrame, Host()); break;
    case kCmdEncryptModelFile: EncryptModelFile(gMainFrame); break;
    case kCmdOpenModelFile: {
      // The name is kept between calls, as the dialog's buffer was.
      static wxString lastModelFile;
      wxFileDialog dialog(gMainFrame, "Open SPICE Model File", wxString(), lastModelFile,
                          wxString::FromUTF8(DialogWildcard(ModelFileFilters())), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
      if (dialog.ShowModal() != wxID_OK) break;
      lastModelFile = dialog.GetPath();
      ShowModelFile(std::string(lastModelFile.utf8_str()));
      break;
    }
    default: break;
  }
}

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
