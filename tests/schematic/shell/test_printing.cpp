// File > Print and File > Printer Setup: which pages go to the printer, the
// page range the dialog proposes, the paper orientation and a failed job.
#include "schematic/shell/printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

class RecordingPrinter : public PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override {
    *orientation = 2;
    ++defaultReads;
    return true;
  }
  PrintDialogAnswer RunPrintDialog(void*, const PrintDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  int PrintJob(void*, const std::string& name, int count, const PrintPageFunction& page) override {
    names.push_back(name);
    for (int i = 0; i < count; ++i) {
      qv::RecordingTarget target(qv::DeviceInfo{qv::DeviceKind::Printer, 2000, 1500, 300, 300, false});
      page(i, &target, 2000, 1500);
      printed.push_back(Doc().gCurrentPage);
      drawn.push_back(target.Drawing().size());
    }
    return result;
  }

  PrintDialogAnswer answer{true, false, 1, 1, 2};
  int result = 1;
  int defaultReads = 0;
  std::vector<PrintDialogRequest> requests;
  std::vector<std::string> names;
  std::vector<int> printed;
  std::vector<std::size_t> drawn;
};

class PrintingTest : public SchematicFileFixture {
 protected:
  void SetUp() override {
    SchematicFileFixture::SetUp();
    previous_ = SetPrintBackend(&printer_);
    SetDrawingDefaults();
    View().gPaintEnabled = 1;
  }
  void TearDown() override {
    SetPrintBackend(previous_);
    SchematicFileFixture::TearDown();
  }
  RecordingPrinter printer_;
  PrintBackend* previous_ = nullptr;
};

TEST_F(PrintingTest, AllPagesArePrintedInOrderAndThePageThatWasShownComesBack) {
  BuildRichSchematic();
  SavePageState(0);
  GoToPage(1);
  const int zoom = Doc().gZoomLevel;
  PrintSchematic(nullptr);
  ASSERT_EQ(printer_.requests.size(), 1u);
  const PrintDialogRequest& r = printer_.requests[0];
  EXPECT_TRUE(r.pageRange);
  EXPECT_EQ((std::vector<int>{r.fromPage, r.toPage, r.minPage, r.maxPage}), (std::vector<int>{2, 2, 1, 3}));
  EXPECT_EQ(printer_.names, (std::vector<std::string>{"Quorvane Schematic"}));
  EXPECT_EQ(printer_.printed, (std::vector<int>{0, 1, 2}));
  for (std::size_t n : printer_.drawn) EXPECT_GT(n, 10u);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(Doc().gZoomLevel, zoom);
  EXPECT_EQ(printer_.defaultReads, 1);

  // The user's range.
  printer_.printed.clear();
  printer_.answer = {true, true, 3, 3, 2};
  PrintSchematic(nullptr);
  EXPECT_EQ(printer_.printed, (std::vector<int>{2}));
  EXPECT_EQ(Doc().gCurrentPage, 1);
  // Cancel prints nothing; a job that cannot start is reported.
  printer_.printed.clear();
  printer_.answer.ok = false;
  PrintSchematic(nullptr);
  EXPECT_TRUE(printer_.printed.empty());
  printer_.answer = {true, false, 1, 1, 2};
  printer_.result = -3;
  PrintSchematic(nullptr);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Unable to start print job. Error=-3"}));
  EXPECT_EQ(printer_.defaultReads, 1);  // the default printer is read once
}

TEST_F(PrintingTest, OnePageHasNoRangeAndTheOrientationFollowsTheSheetUntilTheUserChoosesOne) {
  BuildRcFilter();
  struct Step {
    int sheetSize;
    int answered;
    int proposed;
  } steps[] = {
      {1, 1, 1},  // AP: portrait
      {4, 2, 2},  // C: landscape
      {4, 1, 2},  // the user turns to portrait
      {4, 1, 1},  // and keeps it, whatever the sheet
      {7, 1, 1},
  };
  for (const Step& s : steps) {
    Doc().gSheetSize = static_cast<std::int16_t>(s.sheetSize);
    printer_.answer = {true, false, 1, 1, s.answered};
    PrintSchematic(nullptr);
    ASSERT_FALSE(printer_.requests.empty());
    EXPECT_FALSE(printer_.requests.back().pageRange);
    EXPECT_EQ(printer_.requests.back().orientation, s.proposed) << "sheet " << s.sheetSize;
  }
  EXPECT_EQ(Session().gPrinterPaperOrient, 1);
  EXPECT_EQ(printer_.printed, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(PrintingTest, AnOrientationFromTheSettingsIsNotTakenFromTheSheet) {
  BuildRcFilter();
  Session().gPrinterPaperOrient = 2;
  Doc().gSheetSize = 1;
  printer_.answer.ok = false;
  PrinterSetupCommand(nullptr);
  PrintSchematic(nullptr);
  ASSERT_EQ(printer_.requests.size(), 2u);
  EXPECT_TRUE(printer_.requests[0].setup);
  EXPECT_EQ(printer_.requests[0].orientation, 2);
  EXPECT_FALSE(printer_.requests[1].setup);
  EXPECT_EQ(printer_.requests[1].orientation, 2);
}

}  // namespace
