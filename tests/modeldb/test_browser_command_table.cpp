// The model database browser's command table walked headless over a host of
// its own: the rules read the host, and each command reaches it.
#include "modeldb/browser_command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command_table_host.h"

namespace {

using namespace qv::modeldb;

// Stands in for the browser window. The state queries answer from public flags that a test may
// change at any time, and each action appends a short word to calls. At the start no model is
// shown, Find Next is refused, the toolbar is on and the status bar off.
class FakeModelBrowserHost : public ModelBrowserCommandHost {
 public:
  bool modelShown = false;
  bool findText = false;
  bool toolbarShown = true;
  bool statusBarShown = false;
  // Filled by the action overrides in call order. ToggleBar adds nothing here, so bar commands
  // must be checked through the flags.
  mutable std::vector<std::string> calls;

  bool ModelShown() const override { return modelShown; }
  bool CanFindNextModel() const override { return findText; }
  bool BarShown(int id) const override { return id == kIdViewToolbar ? toolbarShown : statusBarShown; }
  // Both branches name a bool member, so the conditional yields the member itself and ^= flips it
  // in place. An id other than kIdViewToolbar falls to the status bar.
  void ToggleBar(int id) override { (id == kIdViewToolbar ? toolbarShown : statusBarShown) ^= true; }
  void Save() override { calls.push_back("save"); }
  void SaveAs() override { calls.push_back("save as"); }
  void ExportUserPart() override { calls.push_back("export"); }
  void Print() override { calls.push_back("print"); }
  void PrintSetup() override { calls.push_back("print setup"); }
  void CloseWindow() override { calls.push_back("close"); }
  // Cut, Copy and Paste share this method, so the id goes into the entry to tell them apart.
  void EditText(int id) override { calls.push_back("edit " + std::to_string(id)); }
  void FindModel() override { calls.push_back("find"); }
  void FindNextModel() override { calls.push_back("find next"); }
  void About() override { calls.push_back("about"); }
};

TEST(ModelBrowserCommandTable, RulesReadTheHost) {
  FakeModelBrowserHost host;
  const qv::CommandTable table = ModelBrowserCommands(host);
  // Without a model shown there is nothing to save, export or print.
  for (int id : {kCmdSave, kCmdSaveAs, kIdExportUserPart, kCmdPrint}) EXPECT_FALSE(table.Enabled(id)) << id;
  EXPECT_FALSE(table.Run(kCmdSave));
  EXPECT_FALSE(table.Enabled(kIdFindNextModel));
  EXPECT_TRUE(table.Enabled(kIdFindModel));
  // The table was built before these flags change, so the checks below pass only if its rules ask
  // the host at every call instead of keeping the first answer.
  host.modelShown = true;
  host.findText = true;
  for (int id : {kCmdSave, kCmdSaveAs, kIdExportUserPart, kCmdPrint, kIdFindNextModel})
    EXPECT_TRUE(table.Enabled(id)) << id;
  EXPECT_TRUE(table.Checked(kIdViewToolbar));
  EXPECT_FALSE(table.Checked(kIdViewStatusBar));
  EXPECT_TRUE(table.Run(kIdViewStatusBar));
  EXPECT_TRUE(table.Checked(kIdViewStatusBar));
  // Covers two things: the refused Save above never reached the host, and the status bar toggle is
  // not logged.
  EXPECT_TRUE(host.calls.empty());
}

TEST(ModelBrowserCommandTable, EveryCommandReachesTheHost) {
  FakeModelBrowserHost host;
  // Both flags are needed, since Save, Save As, Export, Print and Find Next are disabled without
  // them.
  host.modelShown = true;
  host.findText = true;
  const qv::CommandTable table = ModelBrowserCommands(host);
  // Each pair is a command and the entry its host method logs. The two bar commands are left out
  // because ToggleBar logs nothing.
  qvtest::ExpectCommandsReachHost(table, host.calls,
                                  {
                                      {kCmdSave, "save"},
                                      {kCmdSaveAs, "save as"},
                                      {kIdExportUserPart, "export"},
                                      {kCmdPrint, "print"},
                                      {kCmdPrintSetup, "print setup"},
                                      {kCmdClose, "close"},
                                      {kCmdCut, "edit " + std::to_string(kCmdCut)},
                                      {kCmdCopy, "edit " + std::to_string(kCmdCopy)},
                                      {kCmdPaste, "edit " + std::to_string(kCmdPaste)},
                                      {kIdFindModel, "find"},
                                      {kIdFindNextModel, "find next"},
                                      {kCmdAbout, "about"},
                                  });
  qvtest::ExpectPlacesAreCommands(table, {ModelBrowserMenuLayout()}, ModelBrowserToolbar());
}

}  // namespace
