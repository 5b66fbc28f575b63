// The browser's window under a display: listings walked with F9 and F10,
// RTF documents shown with their formatting and saved back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/fileconf.h>
#include <wx/prntbase.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "common/long_lines.h"
#include "common/program_start.h"
#include "common/ui/wx_menu_keys.h"
#include "tests/common/temp_folder.h"
#include "docbrowser/browser_globals.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/open_elsewhere.h"
#include "docbrowser/rtf_reader.h"
#include "docbrowser/ui/browser_commands.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_unasked_save.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/format_bar.h"
#include "docbrowser/ui/rich_text_binding.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/docbrowser/ui/browser_window_data.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/menu_command_recorder.h"
#include "tests/support/real_menus.h"
#include "tests/support/x_input.h"

namespace qv::docbrowser {
namespace {

class BrowserWindowTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    frame_ = new BrowserFrame(nullptr);
    frame_->SetSize(60, 40, 900, 640);
    frame_->Show();
    frame_->Raise();
    ASSERT_TRUE(frame_->NewDocument());
    qvtest::PumpEvents(200);
  }
  void TearDown() override {
    frame_->view().SetModified(false);
    frame_->Destroy();
    qvtest::PumpEvents(100);
    BrowserTest::TearDown();
  }

  // Presses a key the way a user does: the pointer over the text and the
  // key through the X server.
  void PressKey(int key) {
    wxWindow* target = frame_->view().ActiveControl();
    wxUIActionSimulator sim;
    wxPoint centre = target->GetScreenRect().GetPosition() + wxPoint(80, 80);
    sim.MouseMove(centre);
    qvtest::PumpEvents(30);
    target->SetFocus();
    qvtest::PumpEvents(30);
    sim.Char(key);
    qvtest::PumpEvents(120);
  }

  // 1-based line of the selection, and what is selected.
  int SelectedLine() { return frame_->view().SelectionLine() + 1; }

  BrowserFrame* frame_ = nullptr;
};

TEST_F(BrowserWindowTest, F9AndF10WalkTheListingsErrorsAndWarningsAndWrap) {
  ASSERT_TRUE(frame_->OpenFile(kListing));
  EXPECT_EQ(frame_->document().type(), kDocTypeText);
  EXPECT_FALSE(frame_->view().rich());
  qvtest::PumpEvents(200);

  struct Step {
    int key;
    int line;  // 0: the "no more" message
    const char* shot;
  };
  const Step steps[] = {
      {WXK_F9, 34, "docbrowser_listing_first_error"},
      {WXK_F9, 42, nullptr},
      {WXK_F10, 35, nullptr},  // the first F10 starts at the top
      {WXK_F9, 42, nullptr},   // F9 goes on from the selected warning
      {WXK_F9, 65, nullptr},
      {WXK_F9, 0, nullptr},    // "No more error messages found"
      {WXK_F9, 34, nullptr},   // and from the top again
      {WXK_F10, 35, nullptr},  // from the selected error
      {WXK_F10, 50, "docbrowser_listing_warning"},
      {WXK_F10, 0, nullptr},   // "No more warning messages found"
      {WXK_F10, 35, nullptr},
  };

  for (const Step& s : steps) {
    messages_->Clear();
    PressKey(s.key);
    if (s.line) {
      EXPECT_EQ(SelectedLine(), s.line) << (s.key == WXK_F9 ? "F9" : "F10");
      EXPECT_EQ(frame_->view().SelectedText(), s.key == WXK_F9 ? "*ERROR*: " : "WARNING: ");
      EXPECT_TRUE(Texts().empty());
    } else {
      ASSERT_EQ(Texts().size(), 1u);
      EXPECT_EQ(Texts()[0], s.key == WXK_F9 ? "No more error messages found" : "No more warning messages found");
      EXPECT_EQ(messages_.ui().Shown()[0].caption, "Quorvane File Browser");
    }
    if (s.shot) {
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(&frame_->view(), s.shot).empty());
    }
  }
}

TEST_F(BrowserWindowTest, ErrorFlagSelectsTheFirstErrorOnOpening) {
  gBrowserApp.firstError = true;
  ASSERT_TRUE(frame_->OpenFile(kListing));
  EXPECT_EQ(SelectedLine(), 34);
  EXPECT_FALSE(gBrowserApp.firstError);
  PressKey(WXK_F9);
  EXPECT_EQ(SelectedLine(), 42);
}

TEST_F(BrowserWindowTest, TopAndEndOfFileScrollWithoutMovingTheCaret) {
  ASSERT_TRUE(frame_->OpenFile(kListing));
  wxStyledTextCtrl* text = frame_->view().textCtrl();
  int lines = text->GetLineCount();
  ASSERT_GT(lines, 40);
  frame_->view().EndOfFile();
  EXPECT_EQ(text->GetFirstVisibleLine(), std::min(lines - 20, lines - text->LinesOnScreen()));
  EXPECT_EQ(text->GetCurrentPos(), 0);
  frame_->view().TopOfFile();
  EXPECT_EQ(text->GetFirstVisibleLine(), 0);
}

TEST_F(BrowserWindowTest, RtfOpensWithItsFormattingAndSavesBackEqual) {
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  EXPECT_EQ(frame_->document().type(), kDocTypeRtf);
  ASSERT_TRUE(frame_->view().rich());
  qvtest::PumpEvents(300);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(&frame_->view(), "docbrowser_rtf_formatted").empty());

  // What the control holds is what the file says.
  RichDocument fromFile = ReadRtf(ReadFileBytes(kFormatted)).document;
  RichDocument shown = ReadRichTextCtrl(*frame_->view().richCtrl());
  EXPECT_EQ(shown, fromFile);
  ASSERT_GE(shown.paragraphs.size(), 6u);
  const RichRun& heading = shown.paragraphs[0].runs.at(0);
  EXPECT_EQ(heading.format.face, "Arial");
  EXPECT_EQ(heading.format.halfPoints, 32);
  EXPECT_TRUE(heading.format.bold);
  EXPECT_EQ(shown.paragraphs[0].format.align, ParaAlign::kCenter);
  EXPECT_EQ(shown.paragraphs[2].format.leftIndent, 720);
  EXPECT_EQ(shown.paragraphs[2].format.firstIndent, -360);
  EXPECT_EQ(shown.paragraphs[4].format.tabs, (std::vector<int>{1440, 2880, 4320}));
  EXPECT_EQ(shown.paragraphs[5].runs.at(0).format.halfPoints, 21);
  EXPECT_EQ(shown.paragraphs[5].runs.at(0).format.colour, (RichColour{false, 0, 128, 0}));
  // The control itself shows them.
  wxRichTextAttr attr;
  wxRichTextCtrl* ctrl = frame_->view().richCtrl();
  long redAt = ctrl->GetValue().Find("three errors");
  ASSERT_GE(redAt, 0);
  ASSERT_TRUE(ctrl->GetStyle(redAt + 1, attr));
  EXPECT_EQ(attr.GetTextColour(), wxColour(192, 0, 0));
  EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);

  // Saved and opened again, the document is the same.
  TempFolder folder;
  std::string copy = folder.File("saved.rtf");
  ASSERT_TRUE(frame_->document().DoSave(copy, true));
  EXPECT_EQ(frame_->document().path(), copy);
  ASSERT_TRUE(frame_->OpenFile(copy));
  EXPECT_EQ(ReadRichTextCtrl(*frame_->view().richCtrl()), fromFile);
  EXPECT_EQ(ReadRtf(ReadFileBytes(copy)).document, fromFile);
}

TEST_F(BrowserWindowTest, EditedRichTextSavesWhatTheControlShows) {
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  wxRichTextCtrl* ctrl = frame_->view().richCtrl();
  ctrl->SetInsertionPoint(0);
  ctrl->BeginBold();
  ctrl->BeginTextColour(wxColour(0, 0, 255));
  ctrl->WriteText("New ");
  ctrl->EndTextColour();
  ctrl->EndBold();
  EXPECT_TRUE(frame_->view().IsModified());
  TempFolder folder;
  std::string copy = folder.File("edited.rtf");
  ASSERT_TRUE(frame_->document().DoSave(copy, true));
  RichDocument back = ReadRtf(ReadFileBytes(copy)).document;
  ASSERT_FALSE(back.paragraphs.empty());
  const RichRun& first = back.paragraphs[0].runs.at(0);
  EXPECT_EQ(first.text, "New ");
  EXPECT_TRUE(first.format.bold);
  EXPECT_EQ(first.format.colour, (RichColour{false, 0, 0, 255}));
  EXPECT_EQ(back.PlainText().rfind("New Differential Amplifier", 0), 0u);
}

}  // namespace
}  // namespace qv::docbrowser

namespace qv::docbrowser {
namespace {

// Listings of tens of megabytes open and search without a wait worth
// mentioning: nothing on the way copies the text into wide strings or
// walks it line by line (the control's change reports, each a wide copy of
// the whole text, took about five seconds on two cores).
TEST_F(BrowserWindowTest, ListingOfTensOfMegabytesOpensAndSearchesQuickly) {
  TempFolder folder;
  std::string big;
  const std::string line = "* Trying gmin =   1.0000E-04 Note: One successful gmin step, node v(out)\n";
  big.reserve(32u << 20);
  while (big.size() < (30u << 20)) big += line;
  std::size_t lines = big.size() / line.size();
  big += "*ERROR*: timestep too small\n";
  std::string path = folder.Write("big.out", big);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(frame_->OpenFile(path));
  auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(frame_->view().FindNextError());
  auto found = std::chrono::steady_clock::now();
  qvtest::PumpEvents(100);
  EXPECT_EQ(static_cast<std::size_t>(SelectedLine()), lines + 1);
  double openSeconds = std::chrono::duration<double>(opened - start).count();
  double findSeconds = std::chrono::duration<double>(found - opened).count();
  std::printf("30 MB listing: opened in %.2f s, error found in %.2f s\n", openSeconds, findSeconds);
  EXPECT_LT(openSeconds, 3.0);
  EXPECT_LT(findSeconds, 5.0);
}

// A deck of one line of a hundred million letters: it opens with a warning,
// shows the line cut and read-only, answers keys through the X server
// within a second (on the long line too), and a saved copy is the file as
// it was read.
TEST_F(BrowserWindowTest, AHundredMegabyteLineLeavesTheWindowAnsweringAndTheFileWhole) {
  TempFolder folder;
  const std::string deck = "* one long line\nR" + std::string(100000000, 'x') + " 1 0 1k\nR2 1 0 2k\n.end\n";
  const std::string path = folder.Write("long.cir", deck);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(frame_->OpenFile(path));
  qvtest::PumpEvents(100);
  const double openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("100 MB line: shown in %.2f s\n", openSeconds);
  EXPECT_LT(openSeconds, 15.0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind("long.cir has 1 line(s) longer than 100000 characters (line 2 has ", 0), 0u) << Texts()[0];
  wxStyledTextCtrl* text = frame_->view().textCtrl();
  EXPECT_FALSE(frame_->view().rich());
  EXPECT_TRUE(text->GetReadOnly());
  EXPECT_EQ(text->GetLineEndPosition(1) - text->PositionFromLine(1), static_cast<int>(kLongestShownLine));

  struct Step {
    int key;
    int line;
    int column;  // -1: any
  } steps[] = {
      {WXK_DOWN, 1, -1}, {WXK_END, 1, static_cast<int>(kLongestShownLine)}, {WXK_DOWN, 2, -1}, {WXK_UP, 1, -1},
  };
  text->GotoPos(0);
  for (const Step& s : steps) {
    const auto pressed = std::chrono::steady_clock::now();
    PressKey(s.key);
    const bool answered = qvtest::PumpUntil(
        [&] {
          const int at = text->GetCurrentPos();
          return text->LineFromPosition(at) == s.line && (s.column < 0 || text->GetColumn(at) == s.column);
        },
        1000);
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - pressed;
    EXPECT_TRUE(answered) << s.key << ": caret on line " << text->GetCurrentLine();
    EXPECT_LT(ms.count(), 1000.0) << s.key;
    text->Update();
  }
  // Typing changes nothing; a copy saved is the file as read.
  PressKey('z');
  EXPECT_FALSE(frame_->view().IsModified());
  const std::string copy = folder.path() + "/copy.cir";
  ASSERT_TRUE(frame_->document().DoSave(copy, false));
  EXPECT_TRUE(ReadFileBytes(copy) == deck);
}

}  // namespace
}  // namespace qv::docbrowser

namespace qv::docbrowser {
namespace {

// Prints page `page` of the view into a bitmap at 100 pixels per inch.
wxBitmap PrintPage(BrowserFrame& frame, int page, int* pages) {
  const int ppi = 100;
  wxBitmap bitmap(850, 1100, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  std::unique_ptr<wxPrintout> printout =
      frame.printing().MakePrintout(frame.view(), Rect32{1440, 1440, 1440, 1440}, "test");
  printout->SetDC(&dc);
  printout->SetPPIScreen(ppi, ppi);
  printout->SetPPIPrinter(ppi, ppi);
  printout->SetPageSizePixels(850, 1100);
  printout->SetPaperRectPixels(wxRect(0, 0, 850, 1100));
  printout->OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout->GetPageInfo(&minPage, &maxPage, &from, &to);
  *pages = maxPage;
  printout->OnBeginDocument(1, maxPage);
  if (printout->HasPage(page)) printout->OnPrintPage(page);
  printout->OnEndDocument();
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// Rows of the bitmap that hold anything but white.
int InkedRows(const wxBitmap& bitmap) {
  wxImage image = bitmap.ConvertToImage();
  int rows = 0;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.GetRed(x, y) < 128) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(BrowserWindowTest, ListingsAndRichTextPrintInsideTheMargins) {
  ASSERT_TRUE(frame_->OpenFile(kListing));
  int pages = 0;
  wxBitmap first = PrintPage(*frame_, 1, &pages);
  EXPECT_GE(pages, 1);
  EXPECT_GT(InkedRows(first), 100);
  qvtest::SaveBitmap(first, "docbrowser_print_listing_page1");
  // Nothing above the top margin (one inch: 100 pixels).
  wxImage image = first.ConvertToImage();
  bool inkAbove = false;
  for (int y = 0; y < 95 && !inkAbove; ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) inkAbove |= image.GetRed(x, y) < 128;
  }
  EXPECT_FALSE(inkAbove);

  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  wxBitmap rich = PrintPage(*frame_, 1, &pages);
  EXPECT_EQ(pages, 1);
  EXPECT_GT(InkedRows(rich), 40);
  qvtest::SaveBitmap(rich, "docbrowser_print_rtf_page1");
}

}  // namespace
}  // namespace qv::docbrowser

namespace qv::docbrowser {
namespace {

// The browser's window as the X server knows it, for keys from xdotool.
std::string BrowserXWindow() { return qvtest::WaitForWindow("Quorvane File Browser", 10000, ::getpid()); }

// A browser window that keeps what its status bar showed.
class StatusRecordingFrame : public BrowserFrame {
 public:
  void SetStatusText(const std::string& text) override {
    BrowserFrame::SetStatusText(text);
    shown.push_back(GetStatusBar()->GetStatusText(0).ToStdString(wxConvUTF8));
    int percent = 0;
    if (LayoutPercent(text, percent) && percent < 100) formatting = true;
  }
  // The percentage of "N% complete  Formatting ... please wait".
  static bool LayoutPercent(const std::string& text, int& percent) {
    return std::sscanf(text.c_str(), "%d%% complete  Formatting", &percent) == 1 &&
           text.find("Formatting") != std::string::npos;
  }
  std::vector<std::string> shown;
  std::atomic<bool> formatting{false};
};

// A long RTF paragraph takes seconds to lay out: the status bar counts the
// layout's percentage, and Escape, held as a user holds it, stops the open
// in a moment. The window then holds an empty untitled document (the file's
// name on it would let a Save empty the file) and opens the next file.
TEST_F(BrowserTest, EscapeStopsTheLayoutOfALongDocument) {
  ASSERT_TRUE(qvtest::XInputPresent());
  TempFolder folder;
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\f0\\fs20 ";
  for (int i = 0; i < 3 * 1024 * 1024 / 8; ++i) rtf += "letters ";
  const std::string path = folder.Write("long.rtf", rtf + "\\par}");

  auto* frame = new StatusRecordingFrame;
  frame->SetSize(60, 40, 900, 640);
  frame->Show();
  ASSERT_TRUE(frame->NewDocument());
  qvtest::PumpEvents(200);
  const std::string window = BrowserXWindow();
  ASSERT_FALSE(window.empty());
  qvtest::PressKeys(window, {});
  qvtest::PumpUntil([&] { return frame->IsActive(); }, 3000);

  qvtest::InputThread input;
  std::atomic<bool> started{false};
  input.Start([&] {
    for (int i = 0; i < 1000 && !frame->formatting; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    started = frame->formatting.load();
    qvtest::Xdo({"keydown", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    qvtest::Xdo({"keyup", "Escape"});
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(frame->OpenFile(path));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(input.Finish(10000));
  EXPECT_TRUE(started);
  EXPECT_LT(seconds, 2.0);

  // The layout's own percentages, counted from 0 after the reading's
  // (which end at 100), stopped short of 100; then the idle text.
  std::vector<int> layout;
  for (const std::string& text : frame->shown) {
    int percent = 0;
    if (StatusRecordingFrame::LayoutPercent(text, percent) && percent < 100) layout.push_back(percent);
  }
  ASSERT_GE(layout.size(), 2u);
  EXPECT_LT(layout.back(), 100);
  EXPECT_TRUE(std::is_sorted(layout.begin(), layout.end()));
  EXPECT_EQ(frame->shown.back(), "For Help, press F1");
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "For Help, press F1");

  EXPECT_EQ(frame->document().Title(), "Untitled");
  EXPECT_EQ(frame->document().path(), "");
  EXPECT_TRUE(frame->view().ContentsAsText().empty());
  EXPECT_FALSE(frame->view().IsModified());
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "Opening " + path + " was stopped. The document is empty and untitled.");

  EXPECT_TRUE(frame->OpenFile(kFormatted));
  EXPECT_EQ(frame->document().path(), kFormatted);
  EXPECT_FALSE(frame->view().ContentsAsText().empty());
  frame->view().SetModified(false);
  frame->Destroy();
  qvtest::PumpEvents(100);
}

// File > New with Ctrl+N, the New dialog answered with keys: the new
// document is empty whatever the old one held and whichever kind each is,
// and saving it writes an empty document.
TEST_F(BrowserWindowTest, NewDocumentIsEmptyAndSavesEmpty) {
  ASSERT_TRUE(qvtest::XInputPresent());
  struct Case {
    std::string file;
    int down;  // entries below "Word 6 Document"
    bool rich;
  };
  const Case cases[] = {{kListing, 1, true}, {kFormatted, 2, false}, {kListing, 0, false}};
  TempFolder folder;
  for (const Case& c : cases) {
    ASSERT_TRUE(frame_->OpenFile(c.file));
    qvtest::PumpEvents(200);
    const std::string window = BrowserXWindow();
    ASSERT_FALSE(window.empty());
    qvtest::InputThread input;
    input.Start([&] {
      qvtest::PressKeys(window, {"ctrl+n"});
      const std::string dialog = qvtest::WaitForWindow("^New$", 10000, ::getpid());
      std::vector<std::string> keys(c.down, "Down");
      keys.push_back("Return");
      qvtest::PressKeys(dialog, keys);
    });
    ASSERT_TRUE(input.Finish(20000));
    qvtest::PumpEvents(200);
    EXPECT_EQ(frame_->document().Title(), "Untitled") << c.file;
    EXPECT_EQ(frame_->view().rich(), c.rich) << c.file;
    EXPECT_EQ(frame_->view().ContentsAsText(), "") << c.file;
    const std::string saved = folder.File(c.rich ? "new.rtf" : "new.txt");
    ASSERT_TRUE(frame_->document().DoSave(saved, true));
    if (c.rich) {
      EXPECT_EQ(ReadRtf(ReadFileBytes(saved)).document.PlainText(), "") << c.file;
    } else {
      EXPECT_EQ(ReadFileBytes(saved), "") << c.file;
    }
  }
}

// A Windows-1252 text file edited with one typed character and saved with
// Ctrl+S keeps its bytes: only the typed one is new.
TEST_F(BrowserWindowTest, Cp1252TextSavesInTheBytesItWasReadIn) {
  ASSERT_TRUE(qvtest::XInputPresent());
  TempFolder folder;
  const std::string bytes = "* R\xE9sistance de charge \x80 10\r\nR1 1 0 10k\r\n";
  const std::string path = folder.Write("charge.cir", bytes);
  ASSERT_TRUE(frame_->OpenFile(path));
  EXPECT_EQ(frame_->view().ContentsAsText().substr(0, 7), "* R\xC3\xA9si");
  frame_->view().textCtrl()->DocumentEnd();
  frame_->view().textCtrl()->SetFocus();
  qvtest::PumpEvents(200);
  const std::string window = BrowserXWindow();
  ASSERT_FALSE(window.empty());
  qvtest::PressKeys(window, {"x"});
  qvtest::PumpUntil([&] { return frame_->view().IsModified(); }, 3000);
  qvtest::PressKeys(window, {"ctrl+s"});
  qvtest::PumpUntil([&] { return !frame_->view().IsModified(); }, 3000);
  EXPECT_EQ(ReadFileBytes(path), bytes + "x");
  EXPECT_TRUE(Texts().empty());
}

// A file opened by a name relative to the working folder goes into the
// recent-file list with its full name, which opens it from anywhere.
TEST_F(BrowserWindowTest, RecentFilesKeepFullNames) {
  TempFolder folder;
  const std::string path = folder.Write("errs.out", "*ERROR*: none\n");
  wxFileConfig config("falbrune-test", "", folder.File("recent.ini"), "", wxCONFIG_USE_LOCAL_FILE);
  auto* frame = new BrowserFrame(&config);
  ASSERT_TRUE(frame->NewDocument());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  EXPECT_TRUE(frame->OpenFile("errs.out"));
  std::filesystem::current_path(before);
  frame->SaveRecentFiles();
  EXPECT_EQ(config.Read("file1").ToStdString(wxConvUTF8), path);
  EXPECT_EQ(frame->document().path(), path);
  frame->Destroy();
  qvtest::PumpEvents(100);
}

// The note of an end nobody was asked about: for an untitled document it
// names no earlier file, for a document read from a file it names that
// file, which keeps its bytes.
TEST_F(BrowserWindowTest, TheUnaskedSaveNoteOfAnUntitledTextNamesNoEarlierFile) {
  TempFolder folder;
  const qvtest::ScopedEnv config("XDG_CONFIG_HOME", folder.File("config"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const std::string file = folder.Write("run.out", "first line\n");
  struct Case {
    std::string open;      // "" for a new document
    std::string original;  // what the note must name, "" for none
  };
  const Case cases[] = {{"", ""}, {file, file}};
  for (const Case& c : cases) {
    if (c.open.empty()) {
      ASSERT_TRUE(frame_->NewDocument());
    } else {
      ASSERT_TRUE(frame_->OpenFile(c.open));
    }
    qvtest::PumpEvents(100);
    frame_->view().TopOfFile();
    frame_->view().ReplaceSelection("edited ");
    ASSERT_TRUE(frame_->view().IsModified()) << c.open;
    EXPECT_TRUE(SaveDocumentBeforeUnaskedEnd(*frame_)) << c.open;
    messages_->Clear();
    ShowBrowserUnaskedSaveNote();
    ASSERT_EQ(Texts().size(), 1u) << c.open;
    const std::string note = Texts()[0];
    if (c.original.empty()) {
      EXPECT_EQ(note.find("not over"), std::string::npos) << note;
      EXPECT_NE(note.find("never been saved"), std::string::npos) << note;
      EXPECT_NE(note.find(folder.path() + "/Untitled"), std::string::npos) << note;
    } else {
      EXPECT_NE(note.find("not over " + c.original + ", which is as it was last saved"), std::string::npos) << note;
      EXPECT_NE(note.find(folder.File("run1.out")), std::string::npos) << note;
      EXPECT_EQ(ReadFileBytes(c.original), "first line\n");
      EXPECT_NE(ReadFileBytes(folder.File("run1.out")).find("edited first line"), std::string::npos);
    }
    // Said once.
    messages_->Clear();
    ShowBrowserUnaskedSaveNote();
    EXPECT_TRUE(Texts().empty()) << c.open;
  }
  std::filesystem::current_path(before);
}

// Another browser started on the file the window shows (a library index
// written anew by View Index) has the window read the file again; edits not
// saved stay.
TEST_F(BrowserWindowTest, OpenRequestForTheShownFileReadsItAgain) {
  TempFolder folder;
  const std::string path = folder.Write("opamps.txt", "[LF411] first index\n");
  ASSERT_TRUE(frame_->OpenFile(path));
  folder.Write("opamps.txt", "[LF411] second index\n[TL072] dual\n");
  EXPECT_TRUE(frame_->OnOpenMessage(OpenRequestText(path)));
  EXPECT_EQ(frame_->view().ContentsAsText(), "[LF411] second index\n[TL072] dual\n");

  frame_->view().ReplaceSelection("* my note\n");
  folder.Write("opamps.txt", "[LF411] third index\n");
  EXPECT_TRUE(frame_->OnOpenMessage(OpenRequestText(path)));
  EXPECT_EQ(frame_->view().ContentsAsText(), "* my note\n[LF411] second index\n[TL072] dual\n");
  EXPECT_FALSE(frame_->OnOpenMessage(OpenRequestText(folder.File("other.txt"))));
}

// Every key the browser's menus show, pressed through the X server with the
// caret in a text and in a rich document, brings its menu command and does
// nothing of the text control's own.
// F1, as the status bar offers, and Help > Help Topics chosen with the
// pointer each open the browser's manual from the program folder with the
// desktop's viewer; F1 from inside the text as well. The open menu shows F1
// beside Help Topics (and no key beside About).
TEST_F(BrowserWindowTest, F1AndHelpTopicsOpenTheManual) {
  ASSERT_TRUE(qvtest::XInputPresent());
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  const qvtest::ScopedEnv bin("QV_BIN_DIR", QV_BIN_DIR);
  ASSERT_TRUE(std::filesystem::exists(std::string(QV_BIN_DIR) + "/falbrune.pdf"));
  qv::ScopedRecordingStarter starts;
  ASSERT_TRUE(frame_->OpenFile(kListing));
  qvtest::PumpEvents(200);
  const std::string window = BrowserXWindow();
  ASSERT_FALSE(window.empty());
  frame_->view().ActiveControl()->SetFocus();
  qvtest::PumpEvents(100);
  const std::string text = frame_->view().ContentsAsText();
  qvtest::PressKeys(window, {"F1"});
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !starts->Calls().empty(); }, 3000)) << "F1 opened nothing";
  EXPECT_EQ(starts->Calls().back().argv.back(), std::string(QV_BIN_DIR) + "/falbrune.pdf");
  EXPECT_EQ(frame_->view().ContentsAsText(), text);
  starts->Clear();
  const qvtest::ShownMenuItem about = qvtest::ShowMenuItem(frame_, wxID_ABOUT);
  ASSERT_TRUE(about.shown);
  EXPECT_FALSE(about.showsKey);
  const qvtest::ShownMenuItem topics = qvtest::ChooseMenuItem(frame_, kCmdHelpTopics);
  EXPECT_TRUE(topics.chosen);
  EXPECT_TRUE(topics.showsKey) << "Help Topics shows no key";
  wxMenuItem* item = frame_->GetMenuBar()->FindItem(kCmdHelpTopics);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemLabel(), "&Help Topics\tF1");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !starts->Calls().empty(); }, 3000)) << "Help Topics opened nothing";
  EXPECT_EQ(starts->Calls().back().argv.back(), std::string(QV_BIN_DIR) + "/falbrune.pdf");
}

TEST_F(BrowserWindowTest, EveryMenuKeyRunsItsCommandAndLeavesTheTextAlone) {
  ASSERT_TRUE(qvtest::XInputPresent());
  for (const std::string& file : {kListing, kFormatted}) {
    ASSERT_TRUE(frame_->OpenFile(file));
    qvtest::PumpEvents(200);
    const std::string window = BrowserXWindow();
    ASSERT_FALSE(window.empty());
    frame_->view().Search().SetSelection(2, 5);
    frame_->view().ActiveControl()->SetFocus();
    qvtest::PumpEvents(100);
    const std::string text = frame_->view().ContentsAsText();
    qvtest::MenuCommandRecorder recorder;
    for (const wxAcceleratorEntry& key : qv::MenuKeys(frame_->GetMenuBar())) {
      const std::string name = qvtest::XdoKeyName(key);
      qvtest::PressKeys(window, {name});
      EXPECT_EQ(recorder.WaitForCommands(2000), std::vector<int>{key.GetCommand()}) << name << " in " << file;
      EXPECT_EQ(frame_->view().ContentsAsText(), text) << name << " in " << file;
      EXPECT_FALSE(frame_->view().IsModified()) << name << " in " << file;
    }
  }
}

// A key of no command reaches the text only when it edits there: the text
// control's own keys that cut, delete, swap, copy or recase whole lines or
// selections, typed through the X server with a word of a listing
// selected, leave it as it is.
TEST_F(BrowserWindowTest, TheTextsLineAndCaseKeysLeaveItAlone) {
  ASSERT_TRUE(qvtest::XInputPresent());
  ASSERT_TRUE(frame_->OpenFile(kListing));
  qvtest::PumpEvents(200);
  const std::string window = BrowserXWindow();
  ASSERT_FALSE(window.empty());
  const std::string text = frame_->view().ContentsAsText();
  wxStyledTextCtrl* control = frame_->view().textCtrl();
  for (const char* key : {"ctrl+l", "ctrl+shift+l", "ctrl+shift+BackSpace", "ctrl+shift+Delete", "ctrl+t", "ctrl+d",
                          "ctrl+u", "ctrl+shift+u"}) {
    const int start = control->PositionFromLine(3) + 2;
    control->SetSelection(start, start + 2);
    control->SetFocus();
    qvtest::PumpEvents(100);
    qvtest::PressKeys(window, {key});
    qvtest::PumpEvents(300);
    EXPECT_EQ(frame_->view().ContentsAsText(), text) << key;
    EXPECT_FALSE(frame_->view().IsModified()) << key;
  }
}

}  // namespace
}  // namespace qv::docbrowser

namespace qv::docbrowser {
namespace {

// The preview window that the tool bar's Print Preview opened, once it
// shows its page.
wxPreviewFrame* OpenPreviewWithTheToolBar(BrowserFrame& frame) {
  if (!qvtest::ClickToolbarTool(frame.GetToolBar(), wxID_PREVIEW)) return nullptr;
  wxPreviewFrame* preview = nullptr;
  qvtest::PumpUntil(
      [&] {
        for (wxWindow* w : wxTopLevelWindows) {
          if (auto* p = wxDynamicCast(w, wxPreviewFrame); p && p->IsShown()) preview = p;
        }
        return preview != nullptr;
      },
      10000);
  if (preview) qvtest::PumpEvents(500);
  return preview;
}

struct PreviewInk {
  int dark = 0;        // dark pixels in all
  int dottedRows = 0;  // rows crossed by a dotted line
};

PreviewInk InkOf(const wxImage& image) {
  PreviewInk ink;
  for (int y = 0; y < image.GetHeight(); ++y) {
    int dark = 0, starts = 0;
    bool wasDark = false;
    for (int x = 0; x < image.GetWidth(); ++x) {
      const bool isDark = image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
      dark += isDark;
      starts += isDark && !wasDark;
      wasDark = isDark;
    }
    ink.dark += dark;
    if (starts > 60) ++ink.dottedRows;
  }
  return ink;
}

// Print Preview, chosen on the tool bar, shows a listing's lines on its page
// (dark pixels where the text is, beyond what an empty page shows) and the
// page margins as dotted lines.
// The print preview is a window of its own inside the browser's: the keys
// typed there are not the browser's commands (Ctrl+O would open a document
// behind the preview, F9 move the listing's caret).
TEST_F(BrowserWindowTest, KeysOfThePreviewAreNotTheBrowsersCommands) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  ASSERT_TRUE(frame_->OpenFile(kListing));
  qvtest::PumpEvents(200);
  wxPreviewFrame* preview = OpenPreviewWithTheToolBar(*frame_);
  ASSERT_NE(preview, nullptr);
  const std::string window = qvtest::WaitForWindow(preview->GetTitle().utf8_string(), 10000, ::getpid());
  ASSERT_FALSE(window.empty());
  qvtest::MenuCommandRecorder recorder;
  qvtest::PressKeys(window, {"ctrl+o", "F9", "ctrl+f"});
  EXPECT_EQ(recorder.WaitForCommands(1500), std::vector<int>{});
  preview->Close(true);
  qvtest::PumpEvents(200);
}

TEST_F(BrowserWindowTest, PrintPreviewShowsTheListingsLinesAndTheMargins) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  PreviewInk ink[2];
  for (int i = 0; i < 2; ++i) {
    if (i == 0) {
      ASSERT_TRUE(frame_->NewDocument());
    } else {
      ASSERT_TRUE(frame_->OpenFile(kListing));
    }
    qvtest::PumpEvents(200);
    wxPreviewFrame* preview = OpenPreviewWithTheToolBar(*frame_);
    ASSERT_NE(preview, nullptr);
    wxWindow* canvas = nullptr;
    for (wxWindow* child : preview->GetChildren()) {
      if (wxDynamicCast(child, wxPreviewCanvas)) canvas = child;
    }
    ASSERT_NE(canvas, nullptr);
    const std::string shot =
        qvtest::SaveWindowScreenshot(canvas, i ? "docbrowser_preview_listing" : "docbrowser_preview_empty");
    ASSERT_FALSE(shot.empty());
    wxImage image(shot, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    ink[i] = InkOf(image);
    preview->Close(true);
    qvtest::PumpEvents(200);
  }
  EXPECT_GE(ink[0].dottedRows, 1) << "no dotted margin line on the empty page";
  EXPECT_GE(ink[1].dottedRows, 1) << "no dotted margin line on the listing's page";
  EXPECT_GT(ink[1].dark, ink[0].dark + 3000) << "the listing's page shows no more than an empty one";
}

}  // namespace
}  // namespace qv::docbrowser

namespace qv::docbrowser {
namespace {

// The browser's command table through its real window, with a listing (the
// plain text control) and a formatted document (the rich one) open: the
// menu bar holds every place of the layout with the table's text and kind,
// each menu opens, and every key of the table, typed into the document,
// brings its command. In the format bar's font field the field keeps its
// editing keys, and the table's other keys still run their commands.
TEST_F(BrowserWindowTest, TheCommandTableThroughTheRealMenusAndKeys) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  for (const std::string& file : {kListing, kFormatted}) {
    ASSERT_TRUE(frame_->OpenFile(file));
    qvtest::PumpEvents(200);
    EXPECT_EQ(qvtest::MenuBarFaults(frame_, frame_->Commands(), BrowserMenuLayout()), std::vector<std::string>{})
        << file;
    const std::string window = BrowserXWindow();
    ASSERT_FALSE(window.empty());
    frame_->view().Search().SetSelection(2, 5);
    const std::string text = frame_->view().ContentsAsText();
    const qvtest::KeyWalk walk =
        qvtest::WalkKeys(frame_, window, frame_->view().ActiveControl(), frame_->Commands());
    EXPECT_EQ(walk.faults, std::vector<std::string>{}) << file;
    EXPECT_EQ(walk.greyed, std::vector<int>{}) << file;
    EXPECT_EQ(frame_->view().ContentsAsText(), text) << file;
    EXPECT_FALSE(frame_->view().IsModified()) << file;
    EXPECT_EQ(qvtest::MenuMnemonicFaults(frame_, window), std::vector<std::string>{}) << file;
  }
  // The rich document shows the format bar; its font field has the keyboard.
  wxComboBox* face = frame_->formatBar().FaceBox();
  ASSERT_TRUE(face->IsShownOnScreen());
  face->SetValue("Arial");
  face->SetFocus();
  face->SelectAll();
  qvtest::PumpEvents(100);
  qvtest::MenuCommandRecorder recorder;
  const std::string window = BrowserXWindow();
  qvtest::PressKeys(window, {"ctrl+c"});
  EXPECT_EQ(recorder.WaitForCommands(1000), std::vector<int>{}) << "Ctrl+C is the field's";
  qvtest::PressKeys(window, {"Delete"});
  qvtest::PumpEvents(200);
  EXPECT_EQ(face->GetValue(), "") << "Delete is the field's";
  qvtest::PressKeys(window, {"F9"});
  EXPECT_EQ(recorder.WaitForCommands(2000), std::vector<int>{kCmdFindNextError}) << "F9 is the table's";
}

}  // namespace
}  // namespace qv::docbrowser
