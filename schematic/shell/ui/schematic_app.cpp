#include "schematic/shell/ui/schematic_app.h"

#include <vector>

#include <wx/image.h>

#include "common/suite_bus.h"
#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_signal_close.h"
#include "common/ui/wx_suite_bus.h"
#include "schematic/drawing/ui/database_select_dialog.h"
#include "schematic/drawing/ui/drawing_options_window.h"
#include "schematic/drawing/ui/font_chooser.h"
#include "schematic/drawing/ui/symbol_library_dialogs.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/ui/object_dialogs.h"
#include "schematic/model/ui/page_select_window.h"
#include "schematic/model/ui/schematic_file_dialogs.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/printing.h"
#include "schematic/shell/shell_listeners.h"
#include "schematic/shell/status_bar.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/ui/about_box.h"
#include "schematic/shell/ui/auto_save_dialog.h"
#include "schematic/shell/ui/find_dialog.h"
#include "schematic/shell/ui/input_text_window.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/insert_part_window.h"
#include "schematic/shell/ui/part_symbol_windows.h"
#include "schematic/shell/ui/wx_picture_backend.h"
#include "schematic/shell/ui/wx_private_clipboard.h"
#include "schematic/simulation/ui/part_import_dialog.h"
#include "schematic/shell/ui/select_symbol_window.h"
#include "schematic/shell/ui/setup_form_window.h"
#include "schematic/shell/ui/wx_printing.h"
#include "schematic/shell/ui/wx_shell_windows.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/simulation/ui/netlist_dialogs.h"

namespace {

constexpr const char* kProgramName = "galder32";
constexpr long kTaskDoneParam = 100;

// The windows the logic talks to; they outlive the frame so that a late
// call finds nothing rather than a freed window.
WxShellWindows* gWxWindows = nullptr;

// The window title SetSchematicPath makes ("Quorvane Schematic - <path>").
void ShowMainWindowTitle(const char* title) {
  if (gWxWindows && gWxWindows->Frame()) gWxWindows->Frame()->SetTitle(wxString::FromUTF8(title));
}

}  // namespace

SchematicRun StartSchematicEditor(const std::string& commandLine) {
  return StartSchematicEditor(ParseCommandLine(commandLine));
}

SchematicRun StartSchematicEditor(const CommandLineOptions& options) {
  SchematicRun run;
  InstallShellListeners();
  InstallInputTextDialog();
  InstallPartSymbolWindows();
  InstallInsertPartWindow();
  InstallSelectSymbolWindow();
  InstallFontChooser();
  InstallAutoSaveDialog();
  InstallFindDialog();
  InstallPrintBackend();
  InstallPictureBackend();
  InstallPrivateClipboard();
  InstallAboutBox();
  InstallSymbolLibraryDialogs();
  InstallObjectDialogs();
  InstallPageSelectWindow();
  InstallDrawingOptionsWindow();
  InstallNetlistDialogs();
  InstallPartImportDialog();
  InstallSetupDialogs();
  InstallSubcktDialogs();
  InstallSchematicFileDialogs();
  qv::schematic::InstallDatabaseSelectDialog();
  InitStatusFields();

  run.frame = new MainFrame();
  delete gWxWindows;
  gWxWindows = new WxShellWindows(run.frame);
  SetShellWindows(gWxWindows);
  SetMainWindowTitleListener(ShowMainWindowTitle);
  WxShellWindows* windows = gWxWindows;
  run.frame->Bind(wxEVT_DESTROY, [windows, frame = run.frame](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) windows->Detach();
    event.Skip();
  });
  run.frame->Show();

  // A stage that fails closes the window; the run still ends the usual way.
  if (AppInit(options, run.frame) >= 0 && AppStart() >= 0) {
    run.started = true;
  } else {
    run.frame->CallAfter([frame = run.frame] { frame->CloseWithoutQuestion(); });
  }
  if (Session().gShowMaximized) run.frame->Maximize();
  if (run.started) StartAutoSaveTimer(run.frame);
  return run;
}

void EndSchematicRun(SchematicRun& run) {
  if (run.started) {
    AppExit();
    StopAutoSaveTimer(run.frame);
  }
  FreePrinterSettings();
  if (gWxWindows) gWxWindows->Detach();
  run = SchematicRun{};
}

bool SchematicApp::OnInit() {
  SetAppName(kProgramName);
  SetAppDisplayName("Quorvane Schematic");
  qv::InstallWxMessageUi();
  wxInitAllImageHandlers();

  // A session end or a kill from the terminal ends the editor the usual
  // way, and tells the suite, whatever dialog is open. Nobody can be asked
  // about the changes then: they are saved as the automatic save saves
  // them. A request that comes while the editor starts (it is on the bus
  // from here on) is acted on once the window runs.
  qv::StartSignalCloseWatch([this] {
    // The main window, unless it is already on its way out.
    MainFrame* frame = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* f = dynamic_cast<MainFrame*>(top); f && !IsScheduledForDestruction(f)) frame = f;
    if (!frame) return true;
    if (run_.started) SaveChangesBeforeUnaskedEnd();
    frame->CloseWithoutQuestion();
    return true;
  });

  // The programs the editor starts report their end; the editor only needs
  // to know that its task is over.
  qv::StartWxSuiteBus(kProgramName, [](const qv::BusMessage& message) {
    if (message.name == qv::kMsgTaskDone && Session().gTaskRunning) Session().gTaskRunning = 0;
  });

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).ToStdString(wxConvUTF8));
  // Each argument is one token as it stands: joined into a text and split
  // again, a name holding a double quote would come apart.
  run_ = StartSchematicEditor(ParseCommandLineArguments(args));
  if (!run_.frame) {
    SendTaskDone();
    return false;
  }
  return true;
}

int SchematicApp::OnExit() {
  qv::StopSignalCloseWatch();
  EndSchematicRun(run_);
  KeepPrivateClipboardAfterExit();
  SendTaskDone();
  qv::StopWxSuiteBus();
  return wxApp::OnExit();
}

void SchematicApp::SendTaskDone() {
  if (taskDoneSent_) return;
  taskDoneSent_ = true;
  qv::TheSuiteBus().Broadcast(qv::kMsgTaskDone, kTaskDoneParam);
}
