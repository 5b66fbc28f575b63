// The editor's command table walked headless over a host of its own: the
// rules read the host's window, and the commands of no window reach it.
#include "texteditor/editor_command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/texteditor/editor_fixture.h"
#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_state.h"
#include "texteditor/tool_commands.h"

#include "tests/support/command_table_host.h"

namespace {

using namespace qv::texteditor;

class FakeEditorHost : public EditorCommandHost, public EditorHost {
 public:
  ActiveViewInfo view;
  bool toolbarShown = true;
  bool statusBarShown = false;
  std::vector<std::string> calls;

  ActiveViewInfo ActiveView() override { return view; }
  void NewDocument() override { calls.push_back("new"); }
  void OpenChosenFile() override { calls.push_back("open"); }
  void OpenRecentFile(int n) override { calls.push_back("recent " + std::to_string(n)); }
  void SetUpPage() override { calls.push_back("page"); }
  void CloseMainWindow() override { calls.push_back("close"); }
  bool BarShown(int id) override { return id == kCmdViewToolbar ? toolbarShown : statusBarShown; }
  void ToggleBar(int id) override { (id == kCmdViewToolbar ? toolbarShown : statusBarShown) ^= true; }
  void ShowChosenModelFile() override { calls.push_back("model file"); }
  void SearchModelLibrary() override { calls.push_back("search"); }
  void EncryptModelFile() override { calls.push_back("encrypt"); }
  void ShowAbout() override { calls.push_back("about"); }
  EditorHost& Documents() override { return *this; }
  bool OpenDocument(const std::string& path) override {
    calls.push_back("document " + path.substr(path.rfind('/') + 1));
    return true;
  }
  bool SaveDocumentIfModified(const std::string&) override { return true; }
};

using EditorCommandTableTest = qvtest::EditorFixture;

TEST_F(EditorCommandTableTest, RulesReadTheHostsWindow) {
  FakeEditorHost host;
  const qv::CommandTable table = EditorCommandTable(host);
  // No document window: its commands are greyed.
  EXPECT_FALSE(table.Enabled(kCmdEditUndo));
  EXPECT_FALSE(table.Enabled(kCmdEditCopy));
  EXPECT_TRUE(table.Enabled(kCmdFileNew));
  host.view.present = true;
  host.view.canUndo = true;
  host.view.hasSelection = true;
  host.view.readOnly = true;
  EXPECT_FALSE(table.Enabled(kCmdEditUndo));  // a read-only buffer is not undone
  EXPECT_TRUE(table.Enabled(kCmdEditCopy));
  EXPECT_TRUE(table.Checked(kCmdEditReadOnly));
  host.view.readOnly = false;
  EXPECT_TRUE(table.Enabled(kCmdEditUndo));
  EXPECT_FALSE(table.Checked(kCmdEditReadOnly));
  // The bars' marks are the host's bars.
  EXPECT_TRUE(table.Checked(kCmdViewToolbar));
  EXPECT_FALSE(table.Checked(kCmdViewStatusBar));
  EXPECT_TRUE(table.Run(kCmdViewToolbar));
  EXPECT_FALSE(table.Checked(kCmdViewToolbar));
}

TEST_F(EditorCommandTableTest, CommandsOfNoWindowReachTheHost) {
  FakeEditorHost host;
  const qv::CommandTable table = EditorCommandTable(host);
  UseCircuit("amp.cir");
  qvtest::ExpectCommandsReachHost(table, host.calls,
                                  {
                                      {kCmdFileNew, "new"},
                                      {kCmdFileOpen, "open"},
                                      {kCmdFileMru1 + 2, "recent 2"},
                                      {kCmdFilePrintSetup, "page"},
                                      {kCmdAppExit, "close"},
                                      {kCmdOpenModelFile, "model file"},
                                      {kCmdSearchModelLibraryFile, "search"},
                                      {kCmdEncryptModelFile, "encrypt"},
                                      {kCmdAppAbout, "about"},
                                      // The side files of the current circuit open as the host's documents.
                                      {kCmdOpenMiscCommandsFile, "document amp.mis"},
                                  });
  // A document window's own commands are its menu events, not the table's.
  EXPECT_FALSE(table.Run(kCmdFileSave));
}

TEST_F(EditorCommandTableTest, EveryPlaceOfTheMenusAndToolBarIsACommand) {
  FakeEditorHost host;
  const qv::CommandTable table = EditorCommandTable(host);
  // The suite's Tools menu offers the flat netlist where a program is named.
  gEditorState.flatNetlistProgram = "flatten";
  qvtest::ExpectPlacesAreCommands(
      table,
      {FrameMenuLayout(), DocumentMenuLayout(false), DocumentMenuLayout(true), {Submenu("", ContextMenuLayout())}},
      EditorToolbar());
}

}  // namespace
