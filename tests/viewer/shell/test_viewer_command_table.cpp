// The command table the main window is made from: each command once, placed
// in the menu or on the tool bar, its rules greying what cannot run, and its
// handler reached by id.
#include "viewer/shell/viewer_command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/viewer_commands.h"

namespace qv::viewer {
namespace {

// Notes what the commands ask of the window; the file dialogs are cancelled.
class RecordingHost : public CommandHost {
 public:
  void CloseWindow() override { calls.push_back("close"); }
  bool ChooseDataFile(std::string*, DataFileKind*) override {
    calls.push_back("open dialog");
    return false;
  }
  bool ChooseScriptFile(std::string*) override {
    calls.push_back("script dialog");
    return false;
  }
  void ChoosePlotFont() override { calls.push_back("font dialog"); }
  void UseDefaultPlotFont() override { calls.push_back("default font"); }
  void ShowStatusDialog() override { calls.push_back("status dialog"); }
  void Tabulate() override { calls.push_back("tabulate"); }
  std::vector<std::string> calls;
};


TEST(ViewerCommandTable, EveryCommandHasOneEntryAndAPlace) {
  const std::vector<qv::Command>& table = ViewerCommands().commands();
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].id, table[i].id) << table[i].id;

  std::vector<int> placed = qv::MenuIds(ViewerMenuBar());
  for (int id : ViewerToolBar())
    if (id) placed.push_back(id);
  for (int id = kCmdRecentFirst; id <= kCmdRecentLast; ++id) placed.push_back(id);
  for (int id : placed) EXPECT_NE(FindViewerCommand(id), nullptr) << id;
  const std::set<int> places(placed.begin(), placed.end());
  for (const qv::Command& command : table) {
    EXPECT_TRUE(places.count(command.id)) << command.id << " is in no menu and on no button";
    // A menu item has a text; a button a picture and a tip.
    EXPECT_EQ(command.caption.empty(), command.id >= kCmdRecentFirst && command.id <= kCmdRecentLast) << command.id;
    EXPECT_EQ(command.picture == kIconNone, command.tip.empty()) << command.id;
  }
  // The ranges of the scroll and measure items are whole (268 is no item).
  for (int id = kCmdScrollFirst; id <= kCmdScrollLast; ++id) EXPECT_NE(FindViewerCommand(id), nullptr) << id;
  for (int id = kCmdMeasureFirst; id <= kCmdMeasureLast; ++id) EXPECT_EQ(FindViewerCommand(id) != nullptr, id != 268);
  EXPECT_EQ(FindViewerCommand(104), nullptr);

  // The key goes with the command's own text; a second place may have its
  // own text, shown without the key.
  EXPECT_EQ(ViewerCommands().MenuLabel(kCmdOpen), "&Open\tCtrl+O");
  const qv::MenuNode& view = ViewerMenuBar()[5];
  ASSERT_EQ(view.text, "&View");
  EXPECT_EQ(ViewerCommands().MenuLabel(view.children[3]), "&Refresh");
  EXPECT_EQ(view.children[3].id, kCmdRedraw);

  // The measurements sit in Tools > Measure spec, in no menu of their own.
  std::vector<int> measures;
  for (const qv::MenuNode& menu : ViewerMenuBar()) {
    EXPECT_NE(menu.text, "&Measure");
    if (menu.text != "Tool&s") continue;
    for (const qv::MenuNode& item : menu.children)
      if (item.kind == qv::MenuNode::kSubmenu && item.text == "&Measure spec") measures = qv::MenuIds(item.children);
  }
  std::sort(measures.begin(), measures.end());
  std::vector<int> expected;
  for (int id = kCmdMeasureFirst; id <= kCmdMeasureLast; ++id)
    if (id != 268) expected.push_back(id);
  EXPECT_EQ(measures, expected);
}

TEST(ViewerCommandTable, RulesGreyWhatCannotRun) {
  ScopedViewerState state;
  // An empty viewer: only what needs no data runs.
  EXPECT_TRUE(ViewerCommandAvailable(kCmdOpen));
  EXPECT_FALSE(ViewerCommandAvailable(kCmdAutoPlot));
  EXPECT_FALSE(ViewerCommandAvailable(kCmdBrowseOutput));
  EXPECT_FALSE(ViewerCommandAvailable(kCmdAxisLimits));

  Data().gDataClassCount = 2;
  Data().gDataClasses[kListingDataClass].vectorCount = 1;
  Data().gDataFileName = "/data/run.out";
  Plots().gPlotScreen.plotScreenReady = 1;
  Plots().gGraphInfo.plotCount = 1;
  EXPECT_TRUE(ViewerCommandAvailable(kCmdAutoPlot));
  EXPECT_TRUE(ViewerCommandAvailable(kCmdBrowseOutput));
  EXPECT_TRUE(ViewerCommandAvailable(kCmdXVariable));
  // A command the viewer has no handler for stays grey though its rule
  // lets it run.
  for (const qv::Command& command : ViewerCommands().commands()) {
    if (command.run || command.caption.empty() || !ViewerMenuItemState(command.id).enabled) continue;
    EXPECT_FALSE(ViewerCommandAvailable(command.id)) << command.id;
  }

  // A polar chart has no X variable but limits; a Smith chart neither.
  Plots().gPlotScreen.polarShown = 1;
  EXPECT_FALSE(ViewerCommandAvailable(kCmdXVariable));
  EXPECT_TRUE(ViewerCommandAvailable(kCmdAxisLimits));
  Plots().gPlotScreen.polarShown = 0;
  Plots().gPlotScreen.smithShown = 1;
  EXPECT_FALSE(ViewerCommandAvailable(kCmdAxisLimits));

  // Check marks and a text that changes.
  EXPECT_TRUE(ViewerMenuItemState(kCmdBlackBackground).checked);
  Session().gViewerSettings.displayMode = 3;
  EXPECT_FALSE(ViewerMenuItemState(kCmdBlackBackground).checked);
  EXPECT_TRUE(ViewerMenuItemState(kCmdFileColour).checked);
  EXPECT_EQ(ViewerMenuItemState(kCmdAllRuns).text, "");
  Data().gRunCount = 3;
  EXPECT_EQ(ViewerMenuItemState(kCmdAllRuns).text, "All Runs (3)");
  Data().gDataClassCount = 0;
}

TEST(ViewerCommandTable, DispatchReachesTheHandlerOfTheId) {
  ScopedViewerState state;
  ScopedScriptedMessages boxes;
  RecordingHost host;
  EXPECT_TRUE(RunViewerCommand(kCmdQuit, host));
  EXPECT_TRUE(RunViewerCommand(kCmdStatus, host));
  EXPECT_TRUE(RunViewerCommand(kCmdChooseFont, host));
  // A cancelled Open dialog opens nothing.
  EXPECT_TRUE(RunViewerCommand(kCmdOpen, host));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"close", "status dialog", "font dialog", "open dialog"}));
  EXPECT_TRUE(Data().gDataFileName.empty());
  EXPECT_TRUE(boxes->Shown().empty());

  const int autoClose = Session().gAutoCloseOption;
  EXPECT_TRUE(RunViewerCommand(kCmdAutoClose, host));
  EXPECT_NE(Session().gAutoCloseOption, autoClose);
  EXPECT_TRUE(RunViewerCommand(kCmdWhiteBackground, host));
  EXPECT_EQ(Session().gViewerSettings.displayMode, 1);

  // No handler, or no command: nothing runs.
  host.calls.clear();
  for (const qv::Command& command : ViewerCommands().commands())
    if (!command.run) {
      EXPECT_FALSE(RunViewerCommand(command.id, host)) << command.id;
    }
  EXPECT_FALSE(RunViewerCommand(104, host));
  EXPECT_TRUE(host.calls.empty());

  // Commands that load data keep the plots from being drawn meanwhile.
  EXPECT_TRUE(IsLoadingCommand(kCmdOpen));
  EXPECT_TRUE(IsLoadingCommand(kCmdRecentFirst + 2));
  EXPECT_FALSE(IsLoadingCommand(kCmdAutoClose));
}

}  // namespace
}  // namespace qv::viewer
