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
#include "texteditor/ui/unasked_end_save.h"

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
    // open. Nobody can be asked now: unsaved text is kept under a name of
    // its own beside its file, which stays as the user last saved it, and
    // the next start says where it went.
    qv::StartSignalCloseWatch([] {
      qv::texteditor::CMainFrame* frame = qv::texteditor::EditorMainFrame();
      if (!frame || wxTheApp->IsScheduledForDestruction(frame)) return true;
      qv::texteditor::SaveTextsBeforeUnaskedEnd();
      // What could not be written anywhere is not asked about either.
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
