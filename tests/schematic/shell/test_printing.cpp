// File > Print and File > Printer Setup: which pages go to the printer, the
// page range the dialog proposes, the paper orientation and a failed job.
#include "schematic/shell/printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/shell/sheet_paint.h"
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
    if (result != qv::kPrinted && !failsAfterPages) return result;
    names.push_back(request.documentName);
    const int first = answer.pagesChosen ? answer.fromPage : 1;
    const int last = answer.pagesChosen ? answer.toPage : request.pageCount;
    start(answer);
    for (int i = first - 1; i < last; ++i) {
      qv::RecordingTarget target(qv::DeviceInfo{qv::DeviceKind::Printer, paperWidth, paperHeight, 300, 300, false});
      page(i, &target, paperWidth, paperHeight);
      printed.push_back(Doc().gCurrentPage);
      drawn.push_back(target.Drawing().size());
      lastPage = target.Drawing();
    }
    return failsAfterPages ? result : qv::kPrinted;
  }

  PrintDialogAnswer answer{true, false, 1, 1, 2};
  qv::PrintResult result = qv::kPrinted;
  // The job fails only once its pages were painted (a file that cannot be
  // written).
  bool failsAfterPages = false;
  int paperWidth = 2000, paperHeight = 1500;
  std::vector<std::string> lastPage;  // what the last page drew
  int defaultReads = 0;
  std::vector<PrintRequest> requests;
  std::vector<int> setups;  // per request: the set-up dialog's orientation, 0 for a print
  std::vector<std::string> names;
  std::vector<int> printed;
  std::vector<std::size_t> drawn;
};

// The smallest box around the lines and rectangles a printed page drew.
struct PrintedBox {
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
};
PrintedBox PrintedLinesBox(const std::vector<std::string>& drawing) {
  PrintedBox box;
  for (const std::string& call : drawing) {
    std::istringstream in(call);
    std::string word;
    in >> word;
    if (word != "Line" && word != "Rect") continue;
    int x1, y1, x2, y2;
    if (!(in >> x1 >> y1 >> x2 >> y2)) continue;
    box.left = std::min({box.left, x1, x2});
    box.right = std::max({box.right, x1, x2});
    box.top = std::min({box.top, y1, y2});
    box.bottom = std::max({box.bottom, y1, y2});
  }
  return box;
}

// The status bar's texts as the shell would show them.
class StatusFieldRecorder : public ScreenListener {
 public:
  int SetStatusText(int field, const char* text, int) override {
    fields[field] = text;
    return 1;
  }
  std::map<int, std::string> fields;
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

// The sheet fills the paper inside margins of 2 % of its width left and
// right and 5 % of its height above and below; a landscape sheet on upright
// paper takes only the upper 58 % of the page, keeping near its shape.
TEST_F(PrintingTest, ThePageKeepsItsMarginsAndALandscapeSheetOnUprightPaperItsShape) {
  BuildRcFilter();
  struct Case {
    int sheetSize, width, height;
    PrintedBox box;
  } cases[] = {
      {0, 2000, 1500, {40, 75, 1960, 1425}},   // A on landscape paper
      {0, 1500, 2000, {30, 100, 1470, 1160}},  // A on upright paper
      {1, 1500, 2000, {30, 100, 1470, 1900}},  // AP on upright paper
  };
  for (const Case& c : cases) {
    Doc().gSheetSize = static_cast<std::int16_t>(c.sheetSize);
    SetSheetSize();
    printer_.paperWidth = c.width;
    printer_.paperHeight = c.height;
    PrintSchematic(nullptr);
    const PrintedBox box = PrintedLinesBox(printer_.lastPage);
    EXPECT_NEAR(box.left, c.box.left, 2) << c.sheetSize << " on " << c.width << "x" << c.height;
    EXPECT_NEAR(box.top, c.box.top, 2) << c.sheetSize << " on " << c.width << "x" << c.height;
    EXPECT_NEAR(box.right, c.box.right, 2) << c.sheetSize << " on " << c.width << "x" << c.height;
    EXPECT_NEAR(box.bottom, c.box.bottom, 2) << c.sheetSize << " on " << c.width << "x" << c.height;
  }
}

// A print paints the page at its own zoom, size and colours; the window's
// view (the zoom its status field shows, the scale and origin the mouse
// reads) is the same after it, also after a print that failed and so brings
// no paint of the window.
TEST_F(PrintingTest, TheWindowsViewAndZoomFieldStayAfterAFailedPrint) {
  BuildRcFilter();
  StatusFieldRecorder status;
  ScreenListener* previous = SetScreenListener(&status);
  Doc().gZoomLevel = kZoom100;
  qv::RecordingTarget screen;
  PaintSheetPage(&screen, 640, 480, kOutputScreen);
  const std::string zoomShown = status.fields[4];
  const ScalePair scale = View().gDrawScale;
  const SchPoint origin = View().gViewOrigin;
  const int visibleWidth = View().gDrawState.visibleWidth;
  const int cursorX = View().gCursorPoint.x;
  EXPECT_EQ(zoomShown, "100%");

  printer_.result = qv::kPrintFailed;
  printer_.failsAfterPages = true;
  PrintSchematic(nullptr);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Unable to start print job. Error=-1"}));
  EXPECT_FALSE(printer_.lastPage.empty());
  EXPECT_EQ(status.fields[4], zoomShown);
  EXPECT_EQ(View().gOutputMode, kOutputScreen);
  EXPECT_EQ(View().gDrawScale.x, scale.x);
  EXPECT_EQ(View().gDrawScale.y, scale.y);
  EXPECT_EQ(View().gViewOrigin.x, origin.x);
  EXPECT_EQ(View().gViewOrigin.y, origin.y);
  EXPECT_EQ(View().gDrawState.visibleWidth, visibleWidth);
  EXPECT_EQ(View().gCursorPoint.x, cursorX);
  SetScreenListener(previous);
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
