#include "docbrowser/ui/browser_app.h"

#include <filesystem>
#include <optional>

#include <wx/display.h>
#include <wx/image.h>
#include <wx/print.h>

#include "common/suite_bus.h"
#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_signal_close.h"
#include "common/ui/wx_suite_bus.h"
#include "docbrowser/browser_globals.h"
#include "docbrowser/browser_messages.h"
#include "docbrowser/doc_detect.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/open_elsewhere.h"
#include <wx/fileconf.h>

#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_unasked_save.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/wx_choice_box.h"
#include "docbrowser/ui/wx_settings_store.h"

namespace qv::docbrowser {

const char* const kBrowserProgramName = "falbrune";

namespace {

// Asks the other running browsers over the suite bus.
class BusOpenRequester : public OpenRequester {
 public:
  bool AskRunningBrowsers(const std::string& requestText, int timeoutMs) override {
    std::optional<std::string> answer =
        TheSuiteBus().Request(kBrowserProgramName, kOpenRequestName, requestText, timeoutMs);
    return answer && *answer == "1";
  }
};

std::vector<std::string> Arguments(int argc, wxChar** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).ToStdString(wxConvUTF8));
  return args;
}

}  // namespace

BrowserApp::BrowserApp() = default;
BrowserApp::~BrowserApp() = default;

bool BrowserApp::OnInit() {
  SetAppName(kBrowserProgramName);
  SetAppDisplayName(kAppTitle);
  InstallWxMessageUi();
  InstallWxChoiceUi();
  wxInitAllImageHandlers();
  if (!StartUp()) return false;
  // A session end or a kill from the terminal ends the browser the usual
  // way (the recent files and the options written), whatever dialog is
  // open. Nobody can be asked now: an edit not saved is kept as a copy
  // beside the file, which stays as it is on disk, and the next start says
  // where it went.
  if (!leaveAtOnce_) {
    StartSignalCloseWatch([this] {
      if (!frame_ || IsScheduledForDestruction(frame_)) return true;
      SaveDocumentBeforeUnaskedEnd(*frame_);
      // What could not be written anywhere is not asked about either.
      frame_->view().SetModified(false);
      frame_->Close(true);
      return true;
    });
    ShowBrowserUnaskedSaveNote();
  }
  return true;
}

bool BrowserApp::StartUp() {
  // 1. The command line.
  commandLine_ = ParseBrowserCommandLine(Arguments(argc, argv), [](const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
  });
  gBrowserApp.forceText = commandLine_.forceText;
  gBrowserApp.firstError = commandLine_.firstError;

  // 2. One window per file: a browser that shows the file already comes to
  // the front, and this one ends without showing anything.
  if (!commandLine_.fileName.empty()) {
    BusOpenRequester requester;
    if (IsDocumentOpenElsewhere(commandLine_.fileName, requester)) {
      leaveAtOnce_ = true;
      return true;
    }
  }

  // 3. The options.
  store_ = std::make_unique<WxSettingsStore>();
  wxRect screen = wxDisplay(0u).GetGeometry();
  gBrowserOptions = DefaultBrowserOptions();
  ReadRegistryOptions(*store_, gBrowserOptions, screen.GetWidth(), screen.GetHeight());

  // 12. to 14. The frame and its first document, of the type of the file
  // about to be opened so the right bars show before it loads. The frame's
  // size and move events keep the window's rectangle from its making on,
  // the first of them while the first document is laid out: the saved one
  // is taken before.
  const Rect32 saved = gBrowserOptions.frameRect;
  frame_ = new BrowserFrame(&store_->config());
  frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == frame_) frame_ = nullptr;
    e.Skip();
  });
  int type = kDocTypeText;
  if (!gBrowserApp.forceText && !commandLine_.fileName.empty()) {
    FileError error;
    type = DetectDocumentType(commandLine_.fileName, error);
    if (type < 0) type = kDocTypeText;
  }
  gBrowserApp.newDocType = type;
  frame_->NewDocument();

  // 7. A printer named on the command line.
  PrinterChoice printer = PrinterFromCommandLine(commandLine_);
  if (printer.given) frame_->printing().printData().SetPrinterName(wxString::FromUTF8(printer.printer));

  frame_->PlaceOnScreen(saved);
  frame_->Show();
  if (gBrowserOptions.maximized) frame_->Maximize();

  // 15. and 16. The shell command.
  switch (commandLine_.shellCommand) {
    case ShellCommand::kFileNew:
    case ShellCommand::kFileDde:
    case ShellCommand::kAppUnregister:
      break;
    case ShellCommand::kFileOpen:
      if (!frame_->OpenFile(commandLine_.fileName)) {
        frame_->Destroy();
        return false;
      }
      break;
    case ShellCommand::kFilePrint:
    case ShellCommand::kFilePrintTo:
      // Print and end, as a start with a print flag always has.
      if (!frame_->OpenFile(commandLine_.fileName)) {
        frame_->Destroy();
        return false;
      }
      frame_->PrintDirect();
      frame_->Destroy();
      leaveAtOnce_ = true;
      return true;
  }
  StartBus();
  return true;
}

void BrowserApp::StartBus() {
  StartWxSuiteBus(kBrowserProgramName, BusMessageHandler{}, [this](const BusMessage& m) -> std::optional<std::string> {
    if (m.name != kOpenRequestName || !frame_) return std::nullopt;
    if (!frame_->OnOpenMessage(m.payload)) return std::nullopt;
    return std::string("1");
  });
}

int BrowserApp::OnRun() {
  if (leaveAtOnce_) return 0;
  return wxApp::OnRun();
}

int BrowserApp::OnExit() {
  StopSignalCloseWatch();
  StopWxSuiteBus();
  frame_ = nullptr;
  if (store_) WriteRegistryOptions(*store_, gBrowserOptions);
  return wxApp::OnExit();
}

}  // namespace qv::docbrowser
