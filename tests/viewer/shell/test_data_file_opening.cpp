// The program's side of reading a data file: what a listing asks of the
// window and the suite, and what is kept of the load.
#include "viewer/shell/data_file_opening.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/message_box.h"
#include "common/program_start.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/status_message.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {
namespace {

class CountingWindow : public ViewerWindow {
 public:
  void SetCaption(const std::string&) override {}
  void RestorePlacement() override {}
  void ShowListingStatus() override { ++statusDialogs; }
  int statusDialogs = 0;
};

class DataFileOpeningTest : public qvtest::ViewerStoreTest {
 protected:
  void SetUp() override {
    qvtest::ViewerStoreTest::SetUp();
    previous_ = SetViewerWindow(&window_);
  }
  void TearDown() override {
    SetViewerWindow(previous_);
    qvtest::ViewerStoreTest::TearDown();
  }

  ScopedViewerState state_;
  CountingWindow window_;
  ViewerWindow* previous_ = nullptr;
};

TEST_F(DataFileOpeningTest, AListingWithoutDataIsBrowsedWhenTheUserAsks) {
  const std::string odd = TempPath("it's \"odd\"; name.out");
  std::FILE* f = std::fopen(odd.c_str(), "w");
  std::fputs("** XSPICE 3f5 **\nnothing else\n", f);
  std::fclose(f);
  ScopedRecordingStarter starter;
  boxes().QueueAnswer(BoxAnswer::Yes);
  NameDataFile(odd);
  EXPECT_EQ(LoadNamedDataFile(kKindFromExtension, false), 0);
  EXPECT_EQ(boxes().LastText(), "No data found in this file\n\nDo you want to browse .OUT file?");
  // The document browser gets the listing as one argument of its own.
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].program, "falbrune");
  EXPECT_EQ(starter->Calls()[0].argv.back(), odd);
}

// The listing of a failed run opens in the browser at its first error.
TEST_F(DataFileOpeningTest, AListingWithErrorsIsBrowsedAtTheFirstError) {
  const std::string failed = TempPath("failed run.out");
  std::FILE* f = std::fopen(failed.c_str(), "w");
  std::fputs("XSPICE ngspice-39 16-Dec-2026 22:48:41\n\nInput deck:\nBroken\nR1 IN\n.END\n\n"
             "*ERROR*: the netlist was not simulated\n",
             f);
  std::fclose(f);
  ScopedRecordingStarter starter;
  boxes().QueueAnswer(BoxAnswer::Yes);
  NameDataFile(failed);
  EXPECT_EQ(LoadNamedDataFile(kKindFromExtension, false), 0);
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].program, "falbrune");
  EXPECT_EQ(starter->Calls()[0].argv.size(), 3u);
  EXPECT_EQ(starter->Calls()[0].argv[1], failed);
  EXPECT_EQ(starter->Calls()[0].argv.back(), "-error");
}

// The progress window is gone before a load that found nothing asks or
// tells the user so: the question is not read beside "Finished reading...".
TEST_F(DataFileOpeningTest, TheProgressWindowClosesBeforeTheNoDataBoxes) {
  class WindowWatchingUi : public MessageUi {
   public:
    BoxAnswer Show(const BoxRequest& request) override {
      progressShown.push_back(StatusWindowShown());
      texts.push_back(request.text);
      return BoxAnswer::No;
    }
    void RequestQuit(int) override {}
    std::vector<bool> progressShown;
    std::vector<std::string> texts;
  } ui;
  MessageUi* previous = SetMessageUi(&ui);
  const std::string suite = TempPath("nothing.out");
  std::FILE* f = std::fopen(suite.c_str(), "w");
  std::fputs("** XSPICE 3f5 **\nnothing else\n", f);
  std::fclose(f);
  NameDataFile(suite);
  EXPECT_EQ(LoadNamedDataFile(kKindFromExtension, false), 0);
  NameDataFile(suite);
  EXPECT_EQ(LoadNamedDataFile(kKindXspiceListing, false), 0);
  SetMessageUi(previous);
  ASSERT_EQ(ui.texts.size(), 2u);
  EXPECT_EQ(ui.texts[0], "No data found in this file\n\nDo you want to browse .OUT file?");
  EXPECT_EQ(ui.texts[1], "No data found in this file");
  EXPECT_EQ(ui.progressShown, (std::vector<bool>{false, false}));
  EXPECT_FALSE(StatusWindowShown());
  EXPECT_EQ(StatusMessageCount(), 0);
}

TEST_F(DataFileOpeningTest, ErrorLinesShowTheStatusDialogAndTheLoadIsKept) {
  NameDataFile(std::string(QV_TEST_DATA_DIR) + "/viewer/listing/xspice_print.out");
  EXPECT_EQ(LoadNamedDataFile(kKindXspiceListing, false), 1) << BoxTexts();
  EXPECT_EQ(window_.statusDialogs, 1);
  EXPECT_EQ(Data().gDataFileKind, kKindXspiceListing);

  // A file read beside the data keeps the first file's kind and texts.
  NameDataFile(std::string(QV_TEST_DATA_DIR) + "/viewer/touchstone/one_port.s1p");
  EXPECT_EQ(LoadNamedDataFile(kKindFromExtension, true), 1) << BoxTexts();
  EXPECT_EQ(Data().gDataFileKind, kKindXspiceListing);
  EXPECT_EQ(Data().gDataFileTexts.title, "");
  NameDataFile(std::string(QV_TEST_DATA_DIR) + "/viewer/touchstone/one_port.s1p");
  EXPECT_EQ(LoadNamedDataFile(kKindFromExtension, false), 1) << BoxTexts();
  EXPECT_EQ(Data().gDataFileKind, kKindTouchstone);
  EXPECT_EQ(Data().gDataFileTexts.title, "Touchstone s-parameter data");
  EXPECT_EQ(window_.statusDialogs, 1);

  // No file named: nothing is read.
  ResetDataFileNames();
  EXPECT_EQ(LoadNamedDataFile(kKindFromExtension, false), 0);
  EXPECT_EQ(Data().gDataFileKind, kKindListing);
}

}  // namespace
}  // namespace qv::viewer
