// The browser's command table walked headless over a host of its own: the
// rules read the host, and each command that is the window's reaches it.
#include "docbrowser/browser_command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command_table_host.h"

namespace {

using namespace qv::docbrowser;

// Stands in for the browser window. An action only appends an entry to calls, so a test can tell
// which handler a command reached and with what argument. The queries answer from rich and
// barsShown and leave no entry, so reading a command's state never disturbs the log.
class FakeBrowserHost : public BrowserCommandHost {
 public:
  bool rich = false;
  // Both bars start out shown, which the first check marks below rely on.
  std::vector<int> barsShown = {kCmdToggleToolBar, kCmdToggleStatusBar};
  std::vector<std::string> calls;

  bool ShowsRichText() const override { return rich; }
  bool BarShown(int id) const override {
    for (int shown : barsShown)
      if (shown == id) return true;
    return false;
  }
  // The id is part of the entry, so toggling the ruler can't be mistaken for toggling another bar.
  void ToggleBar(int id) override { calls.push_back("bar " + std::to_string(id)); }
  void FileNew() override { calls.push_back("new"); }
  void FileOpen() override { calls.push_back("open"); }
  void FileSave() override { calls.push_back("save"); }
  // Two commands end here and differ only in the flag: kCmdSaveAs passes true and logs "save as",
  // kCmdSaveCopyAs passes false and logs "save copy".
  void FileSaveAs(bool becomesDocument) override { calls.push_back(becomesDocument ? "save as" : "save copy"); }
  void FilePrint() override { calls.push_back("print"); }
  bool PrintDirect() override {
    calls.push_back("print direct");
    return true;
  }
  void PrintPreview() override { calls.push_back("preview"); }
  void PageSetup() override { calls.push_back("page setup"); }
  void CloseWindow() override { calls.push_back("close"); }
  // Undo, redo, cut, copy, paste and select all share this handler. Only the id in the entry shows
  // that the right one was passed on.
  void EditText(int id) override { calls.push_back("edit " + std::to_string(id)); }
  void ShowFindDialog(bool replace) override { calls.push_back(replace ? "replace" : "find"); }
  void ViewOptions() override { calls.push_back("options"); }
  void InsertDateTime() override { calls.push_back("date"); }
  void ParagraphFormat() override { calls.push_back("paragraph"); }
  void TabStops() override { calls.push_back("tabs"); }
  void FindNextError() override { calls.push_back("error"); }
  void FindNextWarning() override { calls.push_back("warning"); }
  void TopOfFile() override { calls.push_back("top"); }
  void EndOfFile() override { calls.push_back("end"); }
};

// One table is built while the host shows plain text and is kept while the host changes. The later
// checks hold only if the rules ask the host at the moment of each call; a table that copied the
// answers when built would fail them.
TEST(BrowserCommandTable, RichCommandsAndBarMarksFollowTheHost) {
  FakeBrowserHost host;
  const qv::CommandTable table = BrowserCommands(host);
  const int richOnly[] = {kCmdToggleFormatBar, kCmdToggleRuler, kCmdParagraph, kCmdTabs};
  for (int id : richOnly) EXPECT_FALSE(table.Enabled(id)) << id;
  // Running a disabled command must report false and stop before the host, which the empty log
  // confirms.
  EXPECT_FALSE(table.Run(kCmdParagraph));
  EXPECT_TRUE(host.calls.empty());
  host.rich = true;
  for (int id : richOnly) EXPECT_TRUE(table.Enabled(id)) << id;
  EXPECT_TRUE(table.Checked(kCmdToggleToolBar));
  EXPECT_TRUE(table.Checked(kCmdToggleStatusBar));
  EXPECT_FALSE(table.Checked(kCmdToggleRuler));
  // Replacing the whole list swaps the marks: the ruler becomes checked and the tool bar loses the
  // mark it had above.
  host.barsShown = {kCmdToggleRuler};
  EXPECT_TRUE(table.Checked(kCmdToggleRuler));
  EXPECT_FALSE(table.Checked(kCmdToggleToolBar));
}

TEST(BrowserCommandTable, EveryWindowCommandReachesTheHost) {
  FakeBrowserHost host;
  // Needed before the walk: with rich off, the ruler, paragraph and tab commands are disabled and
  // would never reach the host.
  host.rich = true;
  const qv::CommandTable table = BrowserCommands(host);
  // Pairs each command id with the exact entry it must leave in calls. A new window command needs
  // a handler in the fake host that logs a distinct entry, and a pair here; otherwise two commands
  // wired to the wrong handlers could look alike.
  qvtest::ExpectCommandsReachHost(table, host.calls,
                                  {
                                      {kCmdNew, "new"},
                                      {kCmdOpen, "open"},
                                      {kCmdSave, "save"},
                                      {kCmdSaveAs, "save as"},
                                      {kCmdSaveCopyAs, "save copy"},
                                      {kCmdPrint, "print"},
                                      {kCmdPrintDirect, "print direct"},
                                      {kCmdPreview, "preview"},
                                      {kCmdPageSetup, "page setup"},
                                      {kCmdExit, "close"},
                                      {kCmdUndo, "edit " + std::to_string(kCmdUndo)},
                                      {kCmdRedo, "edit " + std::to_string(kCmdRedo)},
                                      {kCmdCut, "edit " + std::to_string(kCmdCut)},
                                      {kCmdCopy, "edit " + std::to_string(kCmdCopy)},
                                      {kCmdPaste, "edit " + std::to_string(kCmdPaste)},
                                      {kCmdSelectAll, "edit " + std::to_string(kCmdSelectAll)},
                                      {kCmdFind, "find"},
                                      {kCmdReplace, "replace"},
                                      {kCmdToggleRuler, "bar " + std::to_string(kCmdToggleRuler)},
                                      {kCmdViewOptions, "options"},
                                      {kCmdDateTime, "date"},
                                      {kCmdParagraph, "paragraph"},
                                      {kCmdTabs, "tabs"},
                                      {kCmdFindNextError, "error"},
                                      {kCmdFindNextWarning, "warning"},
                                      {kCmdTopOfFile, "top"},
                                      {kCmdEndOfFile, "end"},
                                  });
  qvtest::ExpectPlacesAreCommands(table, {BrowserMenuLayout()}, BrowserToolbar());
}

}  // namespace
