#include "modeldb/ui/browser_app.h"

#include <string>
#include <vector>

#include "common/ui/wx_message_ui.h"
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
  OpenBrowserWindow(doc_, line);
  return true;
}

}  // namespace qv::modeldb
