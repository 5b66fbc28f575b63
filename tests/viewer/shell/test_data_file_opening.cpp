// The program's side of reading a data file: what a listing asks of the
// window and the suite, and what is kept of the load.
#include "viewer/shell/data_file_opening.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/program_start.h"
#include "tests/viewer/data/viewer_store_fixture.h"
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
