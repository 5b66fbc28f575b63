// Automatic saves: the timer's interval, saves at a tick or when the tool
// ends, the save before runs, and the Auto Save Setup dialog's values.
#include "schematic/shell/auto_save.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/shell_windows.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class TimerWindows : public ShellWindows {
 public:
  bool StartAutoSaveTimer(int m) override {
    starts.push_back(m);
    running = startWorks;
    return startWorks;
  }
  void StopAutoSaveTimer() override {
    ++stops;
    running = false;
  }
  std::vector<int> starts;
  int stops = 0;
  bool running = false;
  bool startWorks = true;
};

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class AutoSaveTest : public SchematicFileFixture {
 protected:
  void SetUp() override {
    SchematicFileFixture::SetUp();
    previous_ = SetShellWindows(&windows_);
    BuildRcFilter();
    path_ = TempPath("auto.sch");
    std::snprintf(Doc().gSchematicPath, sizeof Doc().gSchematicPath, "%s", path_.c_str());
    // With these three values a tick has something to save; the tests change just the ones they
    // look at.
    Session().gAutoSaveMode = 1;
    Session().gAutoSaveTimer = 15;
    Doc().gModifiedCount = 1;
  }
  void TearDown() override {
    // The timer has to stop while windows_ is still installed, so that the stop reaches it. After
    // that no pointer to this fixture's member may stay behind in the shell.
    StopAutoSaveTimer(window_);
    SetAutoSaveDialog(nullptr);
    SetShellWindows(previous_);
    SchematicFileFixture::TearDown();
  }

  TimerWindows windows_;
  ShellWindows* previous_ = nullptr;
  void* window_ = &windows_;
  std::string path_;
};

TEST_F(AutoSaveTest, TheTimerRunsOnlyWithAutoSaveOnAndAPositiveIntervalOfAtMostAHundredMinutes) {
  struct Case {
    int mode, minutes;
    std::vector<int> starts;
    // The interval stored after the start: 250 is cut to 100 and the cut value is written back,
    // while 0 and -5 start nothing and stay as they were.
    int after;
  } cases[] = {
      {1, 15, {15}, 15}, {1, 250, {100}, 100}, {1, 0, {}, 0}, {1, -5, {}, -5}, {0, 15, {}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    windows_.starts.clear();
    Session().gAutoSaveMode = c.mode;
    Session().gAutoSaveTimer = c.minutes;
    StartAutoSaveTimer(window_);
    EXPECT_EQ(windows_.starts, c.starts);
    EXPECT_EQ(Session().gAutoSaveTimer, c.after);
    EXPECT_EQ(AutoSaveTimerRunning(), c.starts.empty() ? 0 : 1);
    StopAutoSaveTimer(window_);
    EXPECT_FALSE(windows_.running);
  }
  Session().gAutoSaveMode = 1;
  Session().gAutoSaveTimer = 10;
  // From here the window layer refuses. Start and restart have a message each, and the timer must
  // not count as running afterwards.
  windows_.startWorks = false;
  StartAutoSaveTimer(window_);
  RestartAutoSaveTimer(window_);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Auto save timer start failed", "Auto save timer restart failed"}));
  EXPECT_EQ(AutoSaveTimerRunning(), 0);
}

TEST_F(AutoSaveTest, ATickSavesAModifiedSchematicAtOnceOrWhenTheToolEnds) {
  Doc().gModifiedCount = 0;
  EXPECT_EQ(OnAutoSaveTimer(window_, kAutoSaveTimerId), 0);  // nothing changed: nothing to save
  EXPECT_FALSE(Exists(path_));
  Doc().gModifiedCount = 3;
  EXPECT_EQ(OnAutoSaveTimer(window_, 1), 0);  // another timer
  EXPECT_EQ(OnAutoSaveTimer(window_, kAutoSaveTimerId), 1);
  EXPECT_TRUE(Exists(path_));
  EXPECT_EQ(Doc().gModifiedCount, 0);
  std::remove(path_.c_str());

  // A tool is active: the save waits for its end.
  Doc().gModifiedCount = 1;
  View().gEditState = 5;
  // The result is 1 although no file appears, as the tick is accepted and its save only put off.
  EXPECT_EQ(OnAutoSaveTimer(window_, kAutoSaveTimerId), 1);
  EXPECT_FALSE(Exists(path_));
  AutoSaveIfPending();
  EXPECT_FALSE(Exists(path_));
  View().gEditState = -1;
  // A subcircuit block is open: still waiting.
  SubcktRecord block{};
  // Being idle is not enough: the pending save also needs gCurrentCircuit to be the head of the
  // subcircuit list, which this local record is not.
  Doc().gCurrentCircuit = &block;
  AutoSaveIfPending();
  EXPECT_FALSE(Exists(path_));
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  AutoSaveIfPending();
  EXPECT_TRUE(Exists(path_));
  std::remove(path_.c_str());
  // The document counts as modified again, so a pending mark left over from before would show as a
  // new file.
  Doc().gModifiedCount = 1;
  AutoSaveIfPending();  // the pending save was made
  EXPECT_FALSE(Exists(path_));
}

TEST_F(AutoSaveTest, SavingBeforeRunsNeedsAutoSaveItself) {
  Session().gAutoSaveMode = 0;
  Session().gAutoSaveRun = 1;
  AutoSaveNow();
  EXPECT_FALSE(Exists(path_));
  Session().gAutoSaveMode = 1;
  AutoSaveNow();
  EXPECT_TRUE(Exists(path_));
}

TEST_F(AutoSaveTest, TheDialogsValuesAndWhatTheyDoToTheTimer) {
  struct Answer {
    bool ok;
    AutoSaveDialogValues values;
  };
  // Both are static so that the lambda below can use them without a capture.
  static Answer answer;
  static AutoSaveDialogValues shown;
  SetAutoSaveDialog([](void*, AutoSaveDialogValues* v, int* s) {
    shown = *v;
    *s = 1;
    if (answer.ok) *v = answer.values;
    return answer.ok;
  });
  Session().gAutoSaveMode = 0;
  Session().gAutoSaveRun = 1;
  answer = {true, {true, "15", false}};
  // Turned on with the same minutes: no timer until the next restart.
  EXPECT_EQ(AutoSaveOptionsDialog(window_), 1);
  EXPECT_EQ(shown.minutes, "15");
  EXPECT_FALSE(shown.saveAutomatically);
  EXPECT_TRUE(shown.saveBeforeRuns);
  EXPECT_EQ(Session().gAutoSaveMode, 1);
  EXPECT_EQ(Session().gAutoSaveRun, 0);
  EXPECT_TRUE(windows_.starts.empty());
  // New minutes start the timer; letters read as 0 stop it; an empty field keeps the minutes.
  answer = {true, {true, "20", false}};
  AutoSaveOptionsDialog(window_);
  EXPECT_EQ(windows_.starts, (std::vector<int>{20}));
  answer = {true, {true, "ten", false}};
  AutoSaveOptionsDialog(window_);
  EXPECT_EQ(Session().gAutoSaveTimer, 0);
  EXPECT_FALSE(windows_.running);
  // The empty field leaves the 0 of the step before, but the other values of the same answer are
  // still taken.
  answer = {true, {true, "", true}};
  AutoSaveOptionsDialog(window_);
  EXPECT_EQ(Session().gAutoSaveTimer, 0);
  EXPECT_EQ(Session().gAutoSaveRun, 1);
  // A cancelled dialog: its mode of false must not reach the session, so the mode stays 1.
  answer = {false, {false, "50", false}};
  EXPECT_EQ(AutoSaveOptionsDialog(window_), 0);
  EXPECT_EQ(Session().gAutoSaveMode, 1);
  SetAutoSaveDialog(nullptr);
  EXPECT_EQ(AutoSaveOptionsDialog(window_), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Unable to display dialog"}));
}

}  // namespace
