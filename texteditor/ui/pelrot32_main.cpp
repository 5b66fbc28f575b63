// pelrot32, the circuit text editor of the suite.
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "common/command_line_token.h"
#include "common/program_start.h"
#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_signal_close.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/main_frame.h"

namespace {

class CSampleApp : public wxApp {
 public:
  bool OnInit() override {
    SetAppName("pelrot32");
    SetVendorName("Morvek Development");
    wxInitAllImageHandlers();
    qv::InstallWxMessageUi();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i].utf8_str());
    const std::string folder = qv::SuiteProgramFolder() + "/";
    if (!qv::texteditor::InitEditorInstance(args, folder)) return false;
    // A session end or a kill from the terminal ends the editor the usual
    // way (the last project and the settings written), whatever dialog is
    // open. The editor writes a file only when the user saves it, and nobody
    // can be asked now: unsaved text is dropped and the files stay as they
    // are on disk, the backup copy of the circuit as it was opened.
    qv::StartSignalCloseWatch([] {
      qv::texteditor::CMainFrame* frame = qv::texteditor::EditorMainFrame();
      if (!frame || wxTheApp->IsScheduledForDestruction(frame)) return true;
      if (wxDocManager* manager = qv::texteditor::EditorDocManager())
        for (wxDocument* doc : manager->GetDocumentsVector()) doc->Modify(false);
      frame->Close(true);
      return true;
    });
    return true;
  }

  int OnExit() override {
    qv::StopSignalCloseWatch();
    qv::texteditor::ExitEditorInstance();
    return wxApp::OnExit();
  }
};

}  // namespace

wxIMPLEMENT_APP(CSampleApp);
