#include "modeldb/ui/browser_app.h"

#include <string>
#include <vector>

#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_signal_close.h"
#include "modeldb/browser_command_line.h"
#include "modeldb/browser_messages.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_scramble.h"
#include "modeldb/model_selection_file.h"
#include "modeldb/ui/browser_frame.h"

namespace qv::modeldb {

bool StartModelDatabaseBrowser(SpiceLibDoc& doc, const std::string& saveFolder) {
  LoadModelScrambleSetting();
  ClearModelDatabaseState();
  SetProtectedBannerMode(1);
  DeleteModelSelectionFile(saveFolder.c_str());
  if (doc.databaseFolder.empty()) doc.databaseFolder = ModelDatabaseFolder();
  if (doc.OnNewDocument()) return true;
  mdb::ErrorBox(0, "Cannot open model library main index:\n%s%s", doc.databaseFolder.c_str(), kMainIndexFileName);
  return false;
}

BrowserFrame* OpenBrowserWindow(SpiceLibDoc& doc, const BrowserCommandLine& line) {
  auto* frame = new BrowserFrame(doc, line.showMaximised);
  if (!line.startFile.empty()) {
    doc.OnOpenDocument(line.startFile);
    frame->ShowDocumentTitle();
  }
  frame->Show();
  return frame;
}

bool BrowserApp::OnInit() {
  SetAppName("quintabe");
  SetAppDisplayName("Quorvane Model Database");
  InstallWxMessageUi();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).ToStdString(wxConvUTF8));
  const BrowserCommandLine line = ParseBrowserCommandLine(args);
  if (!StartModelDatabaseBrowser(doc_, BrowserSaveFolder(line))) return false;
  BrowserFrame* frame = OpenBrowserWindow(doc_, line);
  // A session end or a kill from the terminal closes the window as its
  // close box does, whatever dialog is open. The browser writes a model's
  // text only when the user saves it, and nobody can be asked now: an edit
  // not saved is dropped and the files stay as they are on disk.
  frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) frame_ = nullptr;
    event.Skip();
  });
  frame_ = frame;
  StartSignalCloseWatch([this] {
    if (frame_ && !IsScheduledForDestruction(frame_)) frame_->Close(true);
    return true;
  });
  return true;
}

int BrowserApp::OnExit() {
  StopSignalCloseWatch();
  return wxApp::OnExit();
}

}  // namespace qv::modeldb
