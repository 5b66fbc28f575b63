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

// Answers the print dialog from the test and, as the toolkit's job does,
// asks for the pages the answer chose.
class RecordingPrinter : public PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override {
    *orientation = 2;
    ++defaultReads;
    return true;
  }
  PrintDialogAnswer RunPrinterSetup(void*, int orientation) override {
    PrintRequest request;
    request.orientation = orientation;
    requests.push_back(request);
    setups.push_back(orientation);
    return answer;
  }
  qv::PrintResult Print(void*, const PrintRequest& request, const qv::PrintStartFunction& start,
                        const PrintPageFunction& page) override {
    requests.push_back(request);
    setups.push_back(0);
    if (!answer.ok) return qv::kPrintCancelled;
    if (result != qv::kPrinted) return result;
    names.push_back(request.documentName);
    const int first = answer.pagesChosen ? answer.fromPage : 1;
    const int last = answer.pagesChosen ? answer.toPage : request.pageCount;
    start(answer);
    for (int i = first - 1; i < last; ++i) {
      qv::RecordingTarget target(qv::DeviceInfo{qv::DeviceKind::Printer, 2000, 1500, 300, 300, false});
      page(i, &target, 2000, 1500);
      printed.push_back(Doc().gCurrentPage);
      drawn.push_back(target.Drawing().size());
    }
    return qv::kPrinted;
  }

  PrintDialogAnswer answer{true, false, 1, 1, 2};
  qv::PrintResult result = qv::kPrinted;
  int defaultReads = 0;
  std::vector<PrintRequest> requests;
  std::vector<int> setups;  // per request: the set-up dialog's orientation, 0 for a print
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
  const PrintRequest& r = printer_.requests[0];
  EXPECT_TRUE(r.pageRange);
  EXPECT_EQ((std::vector<int>{r.fromPage, r.toPage, r.pageCount}), (std::vector<int>{2, 2, 3}));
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
  printer_.result = qv::kPrintFailed;
  PrintSchematic(nullptr);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Unable to start print job. Error=-1"}));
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
  EXPECT_EQ(printer_.setups, (std::vector<int>{2, 0}));  // Printer Setup, then Print
  EXPECT_EQ(printer_.requests[1].orientation, 2);
}

}  // namespace
