/*
 * Prints plots through a fake printer that answers the dialogs and records the page, then checks
 * margins, text positions, colours and messages from what was recorded. ShowPlots loads the traces
 * and sets up the plots, PrintPlots passes through the fake's dialog answer to its page calls, and
 * the tests read the recorded calls back as text. Margins and printing options live in the
 * session, so the page set-up dialog, the printer set-up and the print affect each other through
 * it. Recorded calls pile up until ClearCalls, which has to come before a print that is to be
 * measured alone.
 */
#include "viewer/shell/plot_printing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/print_backend.h"
#include "common/recording_target.h"
#include "tests/viewer/plot/plot_fixture.h"
#include "tests/viewer/shell/scripted_export_dialogs.h"
#include "viewer/plot/cursors.h"

namespace qv::viewer {
namespace {

// A printer whose dialogs answer from the test and whose page is recorded.
class RecordingPrinter : public qv::PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override {
    *orientation = 2;
    // Orientation 2 is what the printer itself reports; the tests use 1 for upright paper.
    return true;
  }
  qv::PrintDialogAnswer RunPrinterSetup(void*, int orientation) override {
    setupOrientations.push_back(orientation);
    return Answer(orientation);
  }
  qv::PrintResult Print(void*, const qv::PrintRequest& request, const qv::PrintStartFunction& start,
                        const qv::PrintPageFunction& page) override {
    // Recorded before the answer is looked at, so a cancelled print still shows what it asked for,
    // while its document name is not kept.
    requests.push_back(request);
    const qv::PrintDialogAnswer answer = Answer(request.orientation);
    if (!answer.ok) return qv::kPrintCancelled;
    names.push_back(request.documentName);
    // A failing job has passed the dialog but ends before start and the pages, so nothing is
    // drawn.
    if (jobError) return qv::kPrintFailed;
    start(answer);
    // The page measures 2000 by 3000 whichever orientation was answered, so the limits in the
    // tests can be fixed numbers.
    for (int i = 0; i < request.pageCount; ++i) page(i, &target, 2000, 3000);
    return qv::kPrinted;
  }
  qv::PrintDialogAnswer Answer(int asked) const {
    qv::PrintDialogAnswer answer;
    answer.ok = !cancel;
    // With orientation 0 a request for 2 is answered with 2; with orientation 1 the same request
    // comes back as 1, as if the user had turned the paper.
    answer.orientation = orientation ? orientation : asked;
    return answer;
  }

  std::vector<qv::PrintRequest> requests;
  std::vector<int> setupOrientations;
  std::vector<std::string> names;
  qv::RecordingTarget target{qv::DeviceInfo{qv::DeviceKind::Printer, 2000, 3000, 300, 300, false}};
  bool cancel = false;
  int orientation = 0;  // the orientation the dialog leaves (0: as asked)
  bool jobError = false;
};

class PrintTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    previous_ = SetPlotPrintBackend(&printer_);
  }
  void TearDown() override {
    SetPlotPrintBackend(previous_);
    PlotTest::TearDown();
  }
  // plots stacked plots of one trace each.
  void ShowPlots(int plots) {
    Data().gCurrentAnalysis = kAnalysisTransient;
    // Names of their own, so that plots shown again load new vectors.
    const std::string set = std::to_string(++sets_);
    // One time vector serves all the plots of a call.
    DataVector* time = AddReal("TIME" + set, Ramp(50, 1e-3));
    for (int p = 0; p < plots; ++p) {
      const std::string name = "V(" + set + "_" + std::to_string(p) + ")";
      AddReal(name, Ramp(50, 0.1 * (p + 1)), time);
      // A failed assertion leaves only this helper; the calling test runs on.
      ASSERT_EQ(Load({name}, p), 1);
    }
    ASSERT_EQ(PlotSetup(), 1);
  }
  // The lowest point drawn on the printer page.
  int LowestDrawnY() const {
    // Y grows down the page, so the lowest point is the largest y of either line end. Only Line
    // calls count, not texts, and the result is 0 when there are none.
    int lowest = 0;
    for (const std::string& line : printer_.target.CallsOf("Line")) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (std::sscanf(line.c_str(), "Line %d %d %d %d", &x1, &y1, &x2, &y2) == 4) lowest = std::max({lowest, y1, y2});
    }
    return lowest;
  }

  RecordingPrinter printer_;
  qv::PrintBackend* previous_ = nullptr;
  int sets_ = 0;
};

// The printed cursor readout, in both plot area layouts, lies clear of every
// other text of the page: the date, the time, the headings and "Plot 1:".
TEST_F(PrintTest, TheCursorReadoutIsPrintedClearOfTheHeadings) {
  struct Box {
    int left, top, right, bottom;
    std::string text;
  };
  // Turns the recorded calls into text rectangles. The calls are walked in order because a Font
  // call sets the height for the Text calls after it.
  auto boxes = [&] {
    std::vector<Box> out;
    int fontHeight = 16;
    for (const std::string& call : printer_.target.Calls()) {
      if (call.rfind("Font \"", 0) == 0) {
        const std::size_t close = call.find('"', 6);
        // The height follows the quoted font name and may be negative, so its size is taken.
        if (close != std::string::npos) fontHeight = std::abs(std::atoi(call.c_str() + close + 1));
        if (fontHeight == 0) fontHeight = 16;
        continue;
      }
      if (call.rfind("Text ", 0) != 0) continue;
      int x = 0, y = 0;
      char h[16] = {}, v[16] = {};
      int used = 0;
      // %n stores where the text begins but does not add to the result, so 4 means a complete
      // match.
      if (std::sscanf(call.c_str(), "Text %d %d %15s %15s %n", &x, &y, h, v, &used) < 4) continue;
      std::string text = call.substr(static_cast<std::size_t>(used));
      // Drops the quotes around the text.
      if (text.size() >= 2) text = text.substr(1, text.size() - 2);
      // The recording target's cells: the font height high, half as wide.
      const int height = fontHeight;
      const int width = static_cast<int>(text.size()) * std::max(1, height / 2);
      // Four characters at height 16 are 32 wide: right-aligned at x 100 they span 68 to 100,
      // centred 84 to 116.
      const int left = std::string(h) == "left" ? x : std::string(h) == "right" ? x - width : x - width / 2;
      // Any other vertical alignment puts four fifths of the height above y: height 20 at y 100
      // spans 84 to 104.
      const int top = std::string(v) == "top" ? y : std::string(v) == "bottom" ? y - height : y - height * 4 / 5;
      out.push_back({left, top, left + width, top + height, text});
    }
    return out;
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ClearAllPlots();
    Session().gViewerSettings.plotAreaMode = mode;
    // The mode is set in both the settings and the live graph before ShowPlots lays the plots out.
    Plots().gGraphInfo.plotAreaMode = mode;
    ShowPlots(1);
    SelectCursor(0, true);
    ASSERT_EQ(Plots().gGraphInfo.readoutShown, 1);
    printer_.target.ClearCalls();
    ASSERT_EQ(PrintPlots(nullptr), 1);
    std::vector<Box> readout, others;
    // Readout texts are told by "Cursor 1" or an equals sign; everything else on the page must
    // stay clear of them.
    for (const Box& b : boxes()) (b.text.find("Cursor 1") != std::string::npos || b.text.find("=") != std::string::npos
                                      ? readout
                                      : others)
        .push_back(b);
    ASSERT_FALSE(readout.empty());
    ASSERT_FALSE(others.empty());
    // Two boxes overlap only if they do so in both directions; boxes that merely touch pass.
    for (const Box& r : readout)
      for (const Box& o : others)
        EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
            << "\"" << r.text << "\" over \"" << o.text << "\"";
  }
}

// On upright paper up to four plots take the upper part of the page; more
// fill it. The page is drawn inside the margins.
TEST_F(PrintTest, FewPlotsOnUprightPaperLeaveTheLowerPartEmpty) {
  struct Case {
    int plots;
    double bottom;
  };
  for (const Case c : {Case{3, 0.42}, Case{5, 0.05}}) {
    SCOPED_TRACE(c.plots);
    ClearAllPlots();
    ShowPlots(c.plots);
    // Upright paper comes from the dialog's answer, so the margins must be chosen after the
    // dialog, not from the request.
    printer_.orientation = 1;
    printer_.target.ClearCalls();
    ASSERT_EQ(PrintPlots(nullptr), 1);
    EXPECT_DOUBLE_EQ(Session().gPrint.marginBottom, c.bottom);
    // A bottom margin of 0.42 allows lines down to 3000 * 0.58 + 1 = 1741, and 0.05 down to 2851.
    EXPECT_LE(LowestDrawnY(), 3000 * (1 - c.bottom) + 1);
    if (c.plots > 4) {
      // Five plots must reach below 1740, where the page of three plots ends.
      EXPECT_GT(LowestDrawnY(), 3000 * 0.58);
    }
  }
  EXPECT_EQ(printer_.names.back(), "Orlenta Plot");
  EXPECT_FALSE(Session().gPrintingActive);
}

TEST_F(PrintTest, TheSettingsPaperSeedsTheFirstDialogAndACancelPrintsNothing) {
  ShowPlots(1);
  Session().gViewerConfig.printerPaperOrient = 1;
  printer_.cancel = true;
  EXPECT_EQ(PrintPlots(nullptr), 0);
  ASSERT_EQ(printer_.requests.size(), 1u);
  EXPECT_EQ(printer_.requests[0].orientation, 1);
  EXPECT_TRUE(printer_.names.empty());
  EXPECT_TRUE(boxes_->Shown().empty());
}

TEST_F(PrintTest, AJobThatCannotStartIsReported) {
  ShowPlots(1);
  printer_.jobError = true;
  EXPECT_EQ(PrintPlots(nullptr), 0);
  EXPECT_EQ(boxes_->LastText(), "Unable to start print job. Error=-1");
  // The printing flag must be cleared after a failed start as well.
  EXPECT_FALSE(Session().gPrintingActive);
}

TEST_F(PrintTest, PageSetupTakesMarginsInPercentAndRefusesImpossibleSums) {
  testing::ScriptedExportDialogs dialogs;
  auto margins = [](const char* left, const char* right, const char* top, const char* bottom) {
    return [=](OptionsForm& f) {
      f.fields[0].text = left;
      f.fields[1].text = right;
      f.fields[2].text = top;
      f.fields[3].text = bottom;
    };
  };
  // Both edits go to one opening of the form: 60 + 50 is over 100 %, so the check keeps it open
  // and the second edit follows. There 150 counts as 0, and 0 + 50 passes.
  dialogs.edits = {margins("60", "50", "5", "5"), [&](OptionsForm& f) {
                     margins("150", "50", "5", "5")(f);
                     f.fields[4].checked = true;
                     f.fields[5].checked = true;
                   }};
  ASSERT_TRUE(ShowPageSetupDialog());
  ASSERT_EQ(dialogs.titles.size(), 1u);
  EXPECT_EQ(dialogs.titles[0], "Page Setup/Print Options");
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(boxes_->LastText(), "Invalid horizontal margins");
  const PrintSettings& print = Session().gPrint;
  EXPECT_DOUBLE_EQ(print.marginLeft, 0.0);  // 150 % counts as none
  EXPECT_DOUBLE_EQ(print.marginRight, 0.5);
  EXPECT_TRUE(print.marginsSetByUser);
  EXPECT_TRUE(print.doublePenWidth);
  EXPECT_EQ(Session().gViewerConfig.printMonochrome, 1);

  boxes_->Clear();
  // A sum of exactly 100 % is refused too, and with no edit left the script cancels the form.
  dialogs.edits = {margins("5", "5", "50", "50")};
  EXPECT_FALSE(ShowPageSetupDialog());
  EXPECT_EQ(boxes_->LastText(), "Invalid vertical margins");
}

// An OK on the page set-up as it opened leaves the margins the program's:
// the print still gives a few plots the upper part of upright paper.
TEST_F(PrintTest, AnUntouchedPageSetupKeepsTheProgramsMargins) {
  ShowPlots(3);
  testing::ScriptedExportDialogs dialogs;
  dialogs.edits = {testing::KeepAsShown};
  ASSERT_TRUE(ShowPageSetupDialog());
  EXPECT_FALSE(Session().gPrint.marginsSetByUser);
  printer_.orientation = 1;
  ASSERT_EQ(PrintPlots(nullptr), 1);
  // Read from the margins used for drawing, not from the stored print settings.
  EXPECT_DOUBLE_EQ(Plots().gRender.marginBottom, 0.42);
}

// Margins of the user hold at printing until the paper turns.
TEST_F(PrintTest, MarginsOfTheUserLastUntilThePaperOrientationChanges) {
  ShowPlots(2);
  testing::ScriptedExportDialogs dialogs;
  // Changing a single field is enough to make the margins the user's.
  dialogs.edits = {[](OptionsForm& f) { f.fields[0].text = "20"; }};
  ASSERT_TRUE(ShowPageSetupDialog());
  // The printer's orientation is still 0 here, so the dialog leaves the paper as asked and the 20
  // % holds.
  ASSERT_EQ(PrintPlots(nullptr), 1);
  EXPECT_DOUBLE_EQ(Session().gPrint.marginLeft, 0.2);
  EXPECT_DOUBLE_EQ(Plots().gRender.marginLeft, 0.2);

  printer_.orientation = 1;
  // The set-up now answers upright paper, which drops the user's 0.2 for the program's 0.05.
  ShowPrinterSetup(nullptr);
  EXPECT_EQ(printer_.setupOrientations.size(), 1u);
  EXPECT_DOUBLE_EQ(Session().gPrint.marginLeft, 0.05);
  EXPECT_FALSE(Session().gPrint.marginsSetByUser);
}

// A monochrome print draws every trace in black.
TEST_F(PrintTest, AMonochromePrintDrawsInBlack) {
  ShowPlots(2);
  Session().gViewerConfig.printMonochrome = 1;
  ASSERT_EQ(PrintPlots(nullptr), 1);
  // Null pens are passed over; every other pen, for axes as well as traces, must carry the colour
  // 000000.
  for (const std::string& pen : printer_.target.CallsOf("Pen"))
    if (pen.find("null") == std::string::npos) {
      EXPECT_NE(pen.find(" 000000"), std::string::npos) << pen;
    }
}

}  // namespace
}  // namespace qv::viewer
