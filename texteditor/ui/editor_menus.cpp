#include "texteditor/ui/editor_menus.h"

#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "texteditor/editor_command_ids.h"
#include "texteditor/ui/about_dialog.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/main_frame.h"
#include "texteditor/ui/model_dialogs.h"
#include "texteditor/ui/sample_view.h"
#include "texteditor/ui/wx_command_ids.h"

namespace qv::texteditor {

namespace {

// The editor's windows as the table sees them: the document manager, which
// the windows route their commands with, and the main window, each as it is
// now (none before the program starts and after it ends).
class WxEditorCommands : public EditorCommandHost {
 public:
  ActiveViewInfo ActiveView() override { return ActiveEditorViewInfo(); }
  void NewDocument() override {
    if (EditorDocManager()) EditorDocManager()->CreateNewDocument();
  }
  void OpenChosenFile() override {
    if (EditorDocManager()) EditorDocManager()->OpenChosenFile();
  }
  void OpenRecentFile(int n) override {
    if (EditorDocManager()) EditorDocManager()->OpenRecentFile(n);
  }
  void SetUpPage() override {
    if (EditorDocManager()) EditorDocManager()->SetUpPage();
  }
  void CloseMainWindow() override {
    if (EditorMainFrame()) EditorMainFrame()->Close();
  }
  bool BarShown(int id) override {
    wxWindow* bar = MainBar(id);
    return bar && bar->IsShown();
  }
  void ToggleBar(int id) override {
    wxWindow* bar = MainBar(id);
    if (!bar) return;
    bar->Show(!bar->IsShown());
    EditorMainFrame()->SendSizeEvent();
  }
  void ShowChosenModelFile() override {
    if (EditorDocManager()) EditorDocManager()->ShowChosenModelFile();
  }
  void SearchModelLibrary() override {
    qv::texteditor::SearchModelLibrary(EditorMainFrame(), CEditorDocManager::Tools());
  }
  void EncryptModelFile() override { qv::texteditor::EncryptModelFile(EditorMainFrame()); }
  void ShowAbout() override { ShowAboutDialog(EditorMainFrame()); }
  EditorHost& Documents() override { return CEditorDocManager::Tools(); }

 private:
  // The main window's tool bar or status bar.
  static wxWindow* MainBar(int id) {
    CMainFrame* frame = EditorMainFrame();
    if (!frame) return nullptr;
    return id == kCmdViewToolbar ? static_cast<wxWindow*>(frame->GetToolBar())
                                 : static_cast<wxWindow*>(frame->GetStatusBar());
  }
};

}  // namespace

const CommandTable& EditorCommands() {
  static WxEditorCommands host;
  static const CommandTable table(EditorCommandTable(host));
  return table;
}

CommandIds EditorWxIds() { return {WxId(0)}; }

wxMenuBar* BuildFrameMenuBar(wxMenu** recentFiles) {
  wxMenuBar* bar = BuildMenuBar(EditorCommands(), FrameMenuLayout(), EditorWxIds());
  *recentFiles = FindSubmenu(bar, "Recent &Files");
  return bar;
}

wxMenuBar* BuildDocumentMenuBar(bool suiteMode, wxMenu** recentFiles) {
  wxMenuBar* bar = BuildMenuBar(EditorCommands(), DocumentMenuLayout(suiteMode), EditorWxIds());
  *recentFiles = FindSubmenu(bar, "Recent &Files");
  return bar;
}

wxMenu* BuildContextMenu() { return BuildMenu(EditorCommands(), ContextMenuLayout(), EditorWxIds()); }

std::vector<wxAcceleratorEntry> DocumentWindowKeys(bool) { return ToolkitKeys(EditorCommands(), EditorWxIds()); }

}  // namespace qv::texteditor
