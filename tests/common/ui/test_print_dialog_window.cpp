// Printing in every program through the toolkit's own print dialog, driven
// with the display's keyboard as a user drives it: File > Print (Ctrl+P),
// "Print to File" chosen, the file named in the file chooser, Print
// pressed. The PDF written holds the document's pages; a second print goes
// to the printer chosen the first time without choosing it again; a print
// that fails says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/common/ui/model_database_steps.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/print_dialog_steps.h"
#include "tests/support/program_process.h"
#include "tests/support/x_input.h"

namespace {

namespace fs = std::filesystem;

using qvtest::kPrintDialogTitle;
using qvtest::kPrintFileChooserTitle;
using qvtest::PdfPages;
using qvtest::PrintAllPages;
using qvtest::PrintToFile;

struct PrintCase {
  const char* program;
  std::string document;            // the file the program opens
  std::string companion;           // a file it reads beside it, or ""
  const char* title;               // a word of its window's title once the file is open
  int pages;                       // pages the PDF holds
  std::vector<const char*> texts;  // words the printed pages show
  const char* errorBox;            // the title of the program's error box
  // What a user does before there is anything to print (given the
  // program's window), or nothing.
  std::function<void(const std::string&)> show;
};

class PrintDialogWindowTest : public ::testing::TestWithParam<PrintCase> {
 protected:
  void SetUp() override {
    const std::string missing = qvtest::MissingDecoders({"xdotool", "pdfinfo", "pdftotext"});
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    // The program keeps its settings in the test's folder.
    home_.emplace(folder_.path());
  }
  void TearDown() override { home_.reset(); }

  // The program started on its document, its window shown with the
  // document open; false when it did not come.
  bool StartProgram(const PrintCase& c) {
    const std::string document = folder_ / fs::path(c.document).filename().string();
    fs::copy_file(c.document, document);
    if (!c.companion.empty()) fs::copy_file(c.companion, folder_ / fs::path(c.companion).filename().string());
    if (!program_.Start({kBinDir + "/" + c.program, document}, folder_ / "program.out")) return false;
    window_ = qvtest::WaitForWindow(c.title, 30000, program_.pid());
    if (window_.empty()) return false;
    if (c.show) c.show(window_);
    return true;
  }

  std::string OpenPrintDialog() { return qvtest::OpenPrintDialog(window_); }
  int WaitForPdf(const std::string& path) { return qvtest::WaitForPdf(path, folder_.path()); }

  // The program's output when something went wrong.
  std::string ProgramOutput() { return qvtest::ReadWholeFile(folder_ / "program.out"); }

  qvtest::TempFolder folder_;
  std::optional<qvtest::ProgramHome> home_;
  qvtest::ProgramProcess program_;
  std::string window_;
};

TEST_P(PrintDialogWindowTest, PrintsThroughTheToolkitsDialogKeepsThePrinterAndReportsAFailure) {
  const PrintCase& c = GetParam();
  ASSERT_TRUE(StartProgram(c)) << c.program << " showed no window\n" << ProgramOutput();

  const std::string pdf = folder_ / "printed pages.pdf";
  std::string dialog = OpenPrintDialog();
  ASSERT_FALSE(dialog.empty()) << c.program << " showed no print dialog\n" << ProgramOutput();
  ASSERT_TRUE(PrintToFile(dialog, pdf));
  EXPECT_TRUE(PrintAllPages(dialog)) << "the print dialog took no Print";
  EXPECT_EQ(WaitForPdf(pdf), c.pages) << ProgramOutput();
  const std::string text = qvtest::RunDecoder("pdftotext", {pdf, "-"}, folder_ / "text.txt");
  for (const char* word : c.texts) EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
  qvtest::RunDecoder("pdftoppm",
                     {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf,
                      qvtest::ScreenshotDir() + "/printed_by_" + c.program},
                     folder_ / "pdftoppm.txt");
  ASSERT_TRUE(qvtest::WaitForWindowGone(kPrintDialogTitle, 10000));

  // The next print goes to the same printer and file: Print alone.
  std::filesystem::remove(pdf);
  dialog = OpenPrintDialog();
  ASSERT_FALSE(dialog.empty());
  // Whether the dialog went is not asked here: without the printer kept it
  // may stay, and the PDF's check below says why.
  PrintAllPages(dialog);
  EXPECT_EQ(WaitForPdf(pdf), c.pages) << "the printer chosen before was not kept";
  if (!qvtest::WaitForWindowGone(kPrintDialogTitle, 5000)) qvtest::PressKeys(dialog, {"Escape"});

  // A file that cannot be written: the print fails and the program says so.
  dialog = OpenPrintDialog();
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(PrintToFile(dialog, "/proc/quorvane-print.pdf"));
  EXPECT_TRUE(PrintAllPages(dialog)) << "the print dialog took no Print";
  const std::string box = qvtest::WaitForWindow(c.errorBox, 15000);
  EXPECT_FALSE(box.empty()) << c.program << " did not report the failed print";
  if (!box.empty()) qvtest::PressKeys(box, {"Return"});

  program_.End(20000);
}

// mirvo32 with Cursor 1 on (Alt+1) prints its readout through the
// toolkit's dialog clear of every other word of the page: the date, the
// time, the headings and the legend.
using CursorReadoutPrintTest = PrintDialogWindowTest;

TEST_P(CursorReadoutPrintTest, TheReadoutIsPrintedClearOfTheHeadings) {
  const PrintCase& c = GetParam();
  ASSERT_TRUE(StartProgram(c)) << c.program << " showed no window\n" << ProgramOutput();
  std::string readout;
  for (int attempt = 0; attempt < 3 && readout.empty(); ++attempt) {
    qvtest::PressKeys(window_, {"alt+1"});
    readout = qvtest::WaitForWindow("^Cursors$", 8000, program_.pid());
  }
  ASSERT_FALSE(readout.empty()) << "Alt+1 showed no readout\n" << ProgramOutput();
  const std::string pdf = folder_ / "cursor.pdf";
  const std::string dialog = OpenPrintDialog();
  ASSERT_FALSE(dialog.empty()) << ProgramOutput();
  ASSERT_TRUE(PrintToFile(dialog, pdf));
  ASSERT_TRUE(PrintAllPages(dialog)) << "the print dialog took no Print";
  ASSERT_EQ(WaitForPdf(pdf), 1) << ProgramOutput();
  qvtest::RunDecoder("pdftoppm",
                     {"-png", "-r", "60", "-singlefile", pdf, qvtest::ScreenshotDir() + "/printed_cursor_readout"},
                     folder_ / "pdftoppm.txt");
  const std::string boxes = qvtest::RunDecoder("pdftotext", {"-bbox", pdf, "-"}, folder_ / "bbox.txt");
  struct Word {
    double x0, y0, x1, y1;
    std::string text;
  };
  std::vector<Word> inReadout, others;
  const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  bool afterCursor = false;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    const Word w{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]};
    // The readout: "Cursor 1:" and its NAME=value entries.
    const bool part = w.text == "Cursor" || (afterCursor && w.text == "1:") || w.text.find('=') != std::string::npos;
    afterCursor = w.text == "Cursor";
    (part ? inReadout : others).push_back(w);
  }
  ASSERT_GE(inReadout.size(), 3u) << boxes;
  ASSERT_FALSE(others.empty());
  for (const Word& r : inReadout)
    for (const Word& o : others)
      EXPECT_FALSE(r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1)
          << "\"" << r.text << "\" printed over \"" << o.text << "\"";
  program_.End(20000);
}

INSTANTIATE_TEST_SUITE_P(Viewer, CursorReadoutPrintTest,
                         ::testing::Values(PrintCase{"mirvo32", std::string(QV_TEST_DATA_DIR) + "/engine/rc_lowpass.OUT",
                                                     std::string(QV_TEST_DATA_DIR) + "/engine/rc_lowpass.RAW",
                                                     "rc_lowpass", 1, {}, " - Error$", nullptr}),
                         [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.program); });

// Print to File proposes "output.pdf" in the user's documents folder (the
// home folder where there is none), not in the folder the program was
// started from: the file chooser's proposal taken as it stands.
using PrintToFileProposalTest = PrintDialogWindowTest;

TEST_P(PrintToFileProposalTest, PrintToFileProposesTheDocumentsFolder) {
  const PrintCase& c = GetParam();
  ASSERT_TRUE(StartProgram(c)) << c.program << " showed no window\n" << ProgramOutput();
  const std::string dialog = OpenPrintDialog();
  ASSERT_FALSE(dialog.empty()) << c.program << " showed no print dialog\n" << ProgramOutput();
  std::string chooser;
  for (int attempt = 0; attempt < 5 && chooser.empty(); ++attempt) {
    qvtest::Xdo({"mousemove", "--window", dialog, "82", "86", "click", "1"});
    qvtest::Xdo({"mousemove", "--window", dialog, "134", "294", "click", "1"});
    chooser = qvtest::WaitForWindow(kPrintFileChooserTitle, 3000);
  }
  ASSERT_FALSE(chooser.empty());
  qvtest::PressKeys(chooser, {"Return"});
  ASSERT_TRUE(qvtest::WaitForWindowGone(kPrintFileChooserTitle, 10000));
  EXPECT_TRUE(PrintAllPages(dialog)) << "the print dialog took no Print";
  const fs::path home = fs::path(folder_.path()) / "HOME";
  std::string written;
  qvtest::PumpUntil(
      [&] {
        for (const fs::path& p : {home / "Documents" / "output.pdf", home / "output.pdf"}) {
          if (fs::exists(p) && PdfPages(p.string(), folder_.path()) == c.pages) written = p.string();
        }
        return !written.empty();
      },
      30000);
  EXPECT_FALSE(written.empty()) << c.program << " printed to no output.pdf in " << home.string() << "\n"
                                << ProgramOutput();
  EXPECT_FALSE(fs::exists(fs::current_path() / "output.pdf")) << "printed into the working folder";
  std::error_code ignored;
  fs::remove(fs::current_path() / "output.pdf", ignored);
  program_.End(20000);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BrowserAndEditor, PrintToFileProposalTest,
    ::testing::Values(PrintCase{"pelrot32", std::string(QV_TEST_DATA_DIR) + "/texteditor/rc_filter.cir", "",
                                "rc_filter", 1, {}, " - Error$", nullptr},
                      PrintCase{"falbrune", std::string(QV_TEST_DATA_DIR) + "/docbrowser/diffamp_errors.OUT", "",
                                "diffamp_errors", 2, {}, "^Quorvane File Browser$", nullptr}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.program); });
// clang-format on

// What a printed page drew: its size and the box around the ink, in pixels
// of a rendering at 100 dpi; all 0 when the PDF cannot be read.
struct PrintedInk {
  int width = 0, height = 0, left = 0, top = 0, inkWidth = 0, inkHeight = 0;
};
PrintedInk InkOfPage(const std::string& pdf, int page, const std::string& folder) {
  const std::string picture = folder + "/page" + std::to_string(page);
  qvtest::RunDecoder("pdftoppm",
                     {"-png", "-r", "100", "-f", std::to_string(page), "-l", std::to_string(page), "-singlefile", pdf,
                      picture},
                     folder + "/pdftoppm.txt");
  const std::string box = qvtest::RunDecoder(
      "convert", {picture + ".png", "-colorspace", "Gray", "-threshold", "50%", "-format", "%@ %w %h", "info:"},
      folder + "/convert.txt");
  PrintedInk ink;
  std::smatch m;
  if (std::regex_search(box, m, std::regex(R"((\d+)x(\d+)\+(\d+)\+(\d+) (\d+) (\d+))")))
    ink = {std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[1]), std::stoi(m[2])};
  return ink;
}

// galder32's two-page example printed through the toolkit's dialog: each
// page has margins of 2 % of the paper's width left and right (its frame
// whole); on upright paper (the orientation set in the settings) the sheet
// takes the upper part of the page and keeps its shape.
using SchematicPagesTest = PrintDialogWindowTest;

TEST_P(SchematicPagesTest, SchematicPagesKeepTheirMarginsAndShape) {
  const PrintCase& c = GetParam();
  const std::string missing = qvtest::MissingDecoders({"pdftoppm", "convert"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  for (int orientation : {2, 1}) {
    SCOPED_TRACE(orientation == 1 ? "upright paper" : "landscape paper");
    const fs::path settings = fs::path(folder_.path()) / "XDG_CONFIG_HOME" / "quorvane";
    fs::create_directories(settings);
    std::ofstream(settings / "QUORVANE.INI") << "[Schematic]\nPrinterPaperOrient=" << orientation << "\n";
    fs::remove(fs::path(folder_.path()) / fs::path(c.document).filename());
    ASSERT_TRUE(StartProgram(c)) << ProgramOutput();
    const std::string pdf = folder_ / ("pages " + std::to_string(orientation) + ".pdf");
    const std::string dialog = OpenPrintDialog();
    ASSERT_FALSE(dialog.empty()) << ProgramOutput();
    ASSERT_TRUE(PrintToFile(dialog, pdf));
    ASSERT_TRUE(PrintAllPages(dialog)) << "the print dialog took no Print";
    ASSERT_EQ(WaitForPdf(pdf), 2) << ProgramOutput();
    qvtest::RunDecoder("pdftoppm",
                       {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf,
                        qvtest::ScreenshotDir() + "/galder32_printed_" + (orientation == 1 ? "upright" : "landscape")},
                       folder_ / "pdftoppm.txt");
    for (int page : {1, 2}) {
      const PrintedInk ink = InkOfPage(pdf, page, folder_.path());
      ASSERT_GT(ink.width, 0) << "page " << page;
      EXPECT_NEAR(ink.left, ink.width * 0.02, 2.0) << "left margin of page " << page;
      EXPECT_NEAR(ink.width - ink.left - ink.inkWidth, ink.width * 0.02, 2.0) << "right margin of page " << page;
      EXPECT_NEAR(ink.top, ink.height * 0.05, 2.0) << "top margin of page " << page;
      if (orientation == 1) {
        // The A sheet is 4 wide to 3 high; the upper 58 % of A4 or letter
        // paper keeps that within a few per cent.
        EXPECT_NEAR(static_cast<double>(ink.inkWidth) / ink.inkHeight, 4.0 / 3.0, 0.08) << "page " << page;
        EXPECT_LT(ink.top + ink.inkHeight, ink.height * 0.6) << "page " << page;
      }
    }
    program_.End(20000);
  }
}

// The schematic's pages: the two-page example.
INSTANTIATE_TEST_SUITE_P(Schematic, SchematicPagesTest,
                         ::testing::Values(PrintCase{"galder32",
                                                     std::string(QV_SOURCE_DIR) + "/resources/examples/two_page.sch",
                                                     "", "two_page", 2, {}, " - Error$", nullptr}),
                         [](const ::testing::TestParamInfo<PrintCase>& info) {
                           return std::string(info.param.program);
                         });

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryProgram, PrintDialogWindowTest,
    ::testing::Values(
        // The two-page example, opened on its first page: both pages.
        PrintCase{"galder32", std::string(QV_SOURCE_DIR) + "/resources/examples/two_page.sch", "", "two_page", 2,
                  {"Page: 1 of 2", "Page: 2 of 2"}, " - Error$", nullptr},
        // The listing's plots (of its data file) on one page.
        PrintCase{"mirvo32", std::string(QV_TEST_DATA_DIR) + "/engine/rc_lowpass.OUT",
                  std::string(QV_TEST_DATA_DIR) + "/engine/rc_lowpass.RAW", "rc_lowpass", 1,
                  {"RC Low-pass Filter", "V(OUT)"}, " - Error$", nullptr},
        PrintCase{"pelrot32", std::string(QV_TEST_DATA_DIR) + "/texteditor/rc_filter.cir", "", "rc_filter", 1,
                  {".tran 10u 20m"}, " - Error$", nullptr},
        PrintCase{"falbrune", std::string(QV_TEST_DATA_DIR) + "/docbrowser/diffamp_errors.OUT", "",
                  "diffamp_errors", 2, {"*ERROR*: unknown subckt"}, "^Quorvane File Browser$", nullptr},
        // The model found, as the text pane shows it; the file named is
        // where an edited model would be saved.
        PrintCase{"quintabe", std::string(QV_TEST_DATA_DIR) + "/modeldb/sample/sample.txt", "",
                  "Model Database - sample", 1, {".MODEL 2N3904 NPN"}, "^Model Database - Error$", qvtest::FindTheModel}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.program); });
// clang-format on

}  // namespace
