// pelrot32, the circuit text editor of the suite.
#include <wx/app.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "common/command_line_token.h"
#include "common/program_start.h"
#include "common/ui/wx_message_ui.h"
#include "texteditor/ui/editor_app.h"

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
    return qv::texteditor::InitEditorInstance(qv::JoinCommandLineArguments(args), folder) != nullptr;
  }

  int OnExit() override {
    qv::texteditor::ExitEditorInstance();
    return wxApp::OnExit();
  }
};

}  // namespace

wxIMPLEMENT_APP(CSampleApp);
