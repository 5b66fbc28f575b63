/*
 * Drives the status message functions against a UI that logs each call instead of drawing, so a
 * test can compare the exact order of window operations. Shows are counted: the first creates the
 * window, and the release that brings the count to zero closes it. Updates change the text without
 * touching the count.
 */
#include "viewer/data/status_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/plot/plot_state.h"

namespace {

using namespace qv::viewer;

class RecordingStatusUi : public StatusMessageUi {
 public:
  void Create(int w, int h, const std::string& text) override {
    log.push_back("create " + std::to_string(w) + "x" + std::to_string(h) + " " + text);
  }
  void Repaint(const std::string& text) override { log.push_back("paint " + text); }
  void Close() override { log.push_back("close"); }
  std::vector<std::string> log;
};

class StatusMessageTest : public ::testing::Test {
 protected:
  // The setter hands back the UI it replaces. TearDown must put that one back, because ui_ dies
  // with the fixture.
  void SetUp() override { old_ = SetStatusMessageUi(&ui_); }
  void TearDown() override { SetStatusMessageUi(old_); }
  ScopedViewerState state_;
  RecordingStatusUi ui_;
  StatusMessageUi* old_ = nullptr;
};

TEST_F(StatusMessageTest, NestedUsersShareOneWindow) {
  ShowStatusMessage("Reading file...");
  // With a window already up, a second show adds a user and repaints, so the log has one create.
  ShowStatusMessage("Block %d", 2);
  EXPECT_EQ(StatusMessageCount(), 2);
  ReleaseStatusMessage();
  EXPECT_TRUE(StatusWindowShown());
  ReleaseStatusMessage();
  EXPECT_FALSE(StatusWindowShown());
  EXPECT_EQ(StatusMessageCount(), 0);
  EXPECT_EQ(ui_.log, (std::vector<std::string>{"create 250x90 Reading file...", "paint Block 2", "close"}));
}

TEST_F(StatusMessageTest, UpdateWithoutWindowShowsNothing) {
  EXPECT_EQ(UpdateStatusText("%d%% done", 5), 0);
  EXPECT_TRUE(ui_.log.empty());
  ShowStatusMessage("x");
  EXPECT_EQ(UpdateStatusText("%d%% done", 50), 1);
  EXPECT_EQ(StatusMessageCount(), 1);
  EXPECT_EQ(StatusMessageText(), "50% done");
}

TEST_F(StatusMessageTest, SizedWindowReplacesTheOldOne) {
  // A zero dimension takes the default: 300x0 becomes 300x90, and 0x120 below becomes 250x120.
  ShowStatusMessageSized(300, 0, "Reading PROBE data file...");
  EXPECT_EQ(StatusMessageCount(), 1);
  ShowStatusMessageSized(0, 120, "again");
  EXPECT_EQ(StatusMessageCount(), 2);
  // Closing drops both users at once, unlike a release, which takes off one.
  CloseStatusWindow();
  EXPECT_EQ(StatusMessageCount(), 0);
  EXPECT_EQ(ui_.log, (std::vector<std::string>{"create 300x90 Reading PROBE data file...", "close",
                                                "create 250x120 again", "close"}));
  // A release with no window left keeps it closed.
  ReleaseStatusMessage();
  EXPECT_FALSE(StatusWindowShown());
}

TEST_F(StatusMessageTest, TextIsCutToItsBuffer) {
  std::string longText(400, 'y');
  ShowStatusMessage("%s", longText.c_str());
  EXPECT_EQ(StatusMessageText().size(), static_cast<std::size_t>(kStatusTextSize - 1));
}

}  // namespace
