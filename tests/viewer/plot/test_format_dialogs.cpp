// The Format menu's dialogs over their models: slots offered and deleted,
// the recall list and its options, the display options and their saved
// defaults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/viewer/plot/format_fixture.h"
#include "viewer/plot/format_dialogs.h"

namespace qv::viewer {
namespace {

using testing::FormatTest;

// Stands in for the user: each dialog call is passed to a replaceable function that gets the live
// dialog by reference, so its edits reach the command. Returning true means OK and false means
// cancel. The defaults accept the dialog unchanged.
class ScriptedFormatUi : public FormatDialogUi {
 public:
  std::function<bool(SaveFormatDialog&)> save = [](SaveFormatDialog&) { return true; };
  std::function<bool(RecallFormatDialog&)> recall = [](RecallFormatDialog&) { return true; };
  std::function<bool(FormatOptionsDialog&)> options = [](FormatOptionsDialog&) { return true; };
  bool RunSaveFormat(SaveFormatDialog& d) override { return save(d); }
  bool RunRecallFormat(RecallFormatDialog& d) override { return recall(d); }
  bool RunFormatOptions(FormatOptionsDialog& d) override { return options(d); }
};

class FormatDialogTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    // The call installs the scripted UI and returns the one before it, which is kept for TearDown.
    previousUi_ = SetFormatDialogUi(&ui_);
    AddTransient();
    ShowArrangedPlots();
  }
  void TearDown() override {
    // ui_ is a member of the fixture and is destroyed with it, so the earlier UI must go back
    // first or the registered pointer would dangle.
    SetFormatDialogUi(previousUi_);
    FormatTest::TearDown();
  }
  ScriptedFormatUi ui_;
  FormatDialogUi* previousUi_ = nullptr;
};

TEST_F(FormatDialogTest, SaveDialogOffersTheFirstFreeSlotAndTheCaptions) {
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(1), "first"), 1);
  // Both files are written before the dialog is built, so it finds slots 0 and 1 taken and offers
  // 2.
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(0), "Last session"), 1);
  SaveFormatDialog dialog;
  // Slots 00 to 99 are listed whether or not they hold a file; an empty one shows its number
  // alone.
  ASSERT_EQ(dialog.Items().size(), 100u);
  EXPECT_EQ(dialog.Items()[0], "00: Last session");
  EXPECT_EQ(dialog.Items()[1], "01: first");
  EXPECT_EQ(dialog.Items()[2], "02: ");
  EXPECT_EQ(dialog.slot, 2);
  // The left Y captions of the plots, then the X caption.
  EXPECT_EQ(dialog.description, std::string("Volts at the amplifier;") + Plots().gPlots[1].leftAxis.caption.text +
                                    " vs Time after the step");
  // Selecting a slot replaces the proposed description with the one in its file, or with nothing
  // if the slot is empty.
  dialog.Select(1);
  EXPECT_EQ(dialog.description, "first");
  dialog.Select(5);
  EXPECT_EQ(dialog.description, "");
  EXPECT_EQ(dialog.TargetPath(), FormatSlotPath(5));
  // A chosen path takes precedence over the selected slot.
  dialog.ChoosePath(folder_ / "elsewhere.FMT");
  EXPECT_EQ(dialog.TargetPath(), folder_ / "elsewhere.FMT");

  // Delete works on the current slot, so slot 1 is selected again first. The selection stays there
  // afterwards instead of moving to another slot.
  dialog.Select(1);
  dialog.Delete();
  EXPECT_EQ(dialog.Items()[1], "01: ");
  EXPECT_EQ(dialog.slot, 1);

  // "Delete all" asks first and takes the last-session file too.
  boxes_->QueueAnswer(BoxAnswer::No);
  EXPECT_FALSE(dialog.DeleteAll());
  EXPECT_EQ(dialog.Items()[0], "00: Last session");
  // The queued No was used up by the first call; with nothing queued, the box's answer lets the
  // deletion go ahead.
  EXPECT_TRUE(dialog.DeleteAll());
  EXPECT_EQ(dialog.Items()[0], "00: ");
}

TEST_F(FormatDialogTest, SaveCommandWritesTheChosenSlotWithItsDescription) {
  ui_.save = [](SaveFormatDialog& d) {
    d.Select(0);  // the last-session slot may be overwritten
    d.description = std::string(300, 'x');
    return true;
  };
  ASSERT_EQ(SaveFormatCommand(), 1);
  std::string text;
  ASSERT_EQ(ReadFormatDescription(0, &text), 1);
  // The 300 characters typed are stored as 255.
  EXPECT_EQ(text, std::string(255, 'x'));

  ui_.save = [](SaveFormatDialog&) { return false; };
  EXPECT_EQ(SaveFormatCommand(), 0);
  // With slot 0 just written, slot 1 is the next free one, so this is where a cancelled save would
  // have left a file.
  EXPECT_EQ(ReadFormatDescription(1, &text), 0);
}

TEST_F(FormatDialogTest, RecallListsOnlyFilesAndKeepsItsSelection) {
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(4), "four"), 1);
  ASSERT_EQ(SaveFormatFile(FormatSlotPath(9), "nine"), 1);
  // Cleared after saving, so the 3 expected below can come only from the recalled file.
  Plots().gTraces[1]->marker = 0;
  ui_.recall = [](RecallFormatDialog& d) {
    EXPECT_EQ(d.Items(), (std::vector<std::string>{"04: four", "09: nine"}));
    EXPECT_EQ(d.selection, 0);
    EXPECT_EQ(d.options.words[kRecallTitle], 0);  // the defaults
    EXPECT_EQ(d.options.words[kRecallTraces], 1);
    // The selection counts rows of the list, not slots: row 1 is the file in slot 9.
    d.selection = 1;
    return true;
  };
  ASSERT_EQ(RecallFormatCommand(), 1);
  EXPECT_EQ(Plots().gTraces[1]->marker, 3);

  // The selection is offered again; a cancel reads nothing.
  Plots().gTraces[1]->marker = 0;
  ui_.recall = [](RecallFormatDialog& d) {
    EXPECT_EQ(d.selection, 1);
    EXPECT_EQ(d.TargetPath(), FormatSlotPath(9));
    return false;
  };
  EXPECT_EQ(RecallFormatCommand(), 0);
  EXPECT_EQ(Plots().gTraces[1]->marker, 0);

  // Another file, used once.
  const std::string other = folder_ / "other.FMT";
  ASSERT_EQ(SaveFormatFile(other, "other"), 1);
  ui_.recall = [other](RecallFormatDialog& d) {
    d.ChoosePath(other);
    EXPECT_EQ(d.TargetPath(), other);
    return true;
  };
  ASSERT_EQ(RecallFormatCommand(), 1);
  // The path is forgotten after use, so the next recall goes by the list selection again.
  EXPECT_TRUE(Session().gFormatRecall.chosenPath.empty());
}

TEST_F(FormatDialogTest, OptionsTakeEffectOnlyWhenChanged) {
  Plots().gGraphInfo.gridMode = 2;
  ui_.options = [](FormatOptionsDialog& d) {
    EXPECT_EQ(d.plotArea, 1);
    EXPECT_EQ(d.plotDirection, 1);
    return true;  // OK without a click
  };
  // An OK with nothing changed returns 0, the same result as a cancel in the other commands.
  EXPECT_EQ(FormatOptionsCommand(), 0);

  ui_.options = [](FormatOptionsDialog& d) {
    // The arguments are plot area, grid, plot mode, plot direction, trace info and run info, in
    // the order of the lists compared below.
    d.Set(0, 0, 1, 1, false, true);
    return true;
  };
  ASSERT_EQ(FormatOptionsCommand(), 1);
  // A reference, not a copy, so the checks further down see the values left by the later commands.
  const GraphInfo& g = Plots().gGraphInfo;
  EXPECT_EQ(std::vector<int>({g.plotAreaMode, g.gridMode, g.plotMode, g.plotDirection, g.traceInfo, g.runInfo}),
            std::vector<int>({0, 0, 1, 1, 0, 1}));
  EXPECT_EQ(Session().gViewerSettings.gridMode, 2);  // not saved as default

  ui_.options = [](FormatOptionsDialog& d) {
    d.Set(1, 1, -1, 2, true, false);
    // Saves the values the dialog holds now, so it has to follow Set.
    d.SaveAsDefaults();
    return true;
  };
  ASSERT_EQ(FormatOptionsCommand(), 1);
  const ViewerSettings& s = Session().gViewerSettings;
  EXPECT_EQ(std::vector<int>({s.plotAreaMode, s.gridMode, s.plotMode, s.plotDirection, s.traceInfo, s.runInfo}),
            std::vector<int>({1, 1, -1, 2, 1, 0}));

  // Reset: the built-in defaults, saved and taken.
  ui_.options = [](FormatOptionsDialog& d) {
    d.ResetDefaults();
    return true;
  };
  ASSERT_EQ(FormatOptionsCommand(), 1);
  EXPECT_EQ(std::vector<int>({g.plotAreaMode, g.gridMode, g.plotMode, g.plotDirection, g.traceInfo, g.runInfo}),
            std::vector<int>({0, 2, 0, 0, 1, 1}));
  // The saved grid mode was 1 after the previous step, so 2 shows that the reset reached the saved
  // settings as well.
  EXPECT_EQ(s.gridMode, 2);
}

TEST_F(FormatDialogTest, LastSessionIsRecalledAtStartUpOnlyWhenAsked) {
  ASSERT_EQ(SaveLastSessionFormat(), 1);
  // Starts again without traces, so the labels found later must come from the recalled file.
  Reopen();
  EXPECT_EQ(RecallLastSessionFormat(), 0);  // AutoRecallFormat off
  EXPECT_EQ(Plots().gTraceCount, 0);
  Session().gAutoRecallFormat = 1;
  // The recall succeeds even though no valid analysis is current.
  Data().gCurrentAnalysis = -1;
  ASSERT_EQ(RecallLastSessionFormat(), 1) << LastBox();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(IN)", "Output stage", "I(R1)"}));
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);

  // Slot 0 is the last-session file. The switch is turned on again below, so the 0 returned there
  // is due to the missing file.
  DeleteFormatFile(0);
  Reopen();
  Session().gAutoRecallFormat = 1;
  EXPECT_EQ(RecallLastSessionFormat(), 0);
}

}  // namespace
}  // namespace qv::viewer
