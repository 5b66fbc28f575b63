// The browser's window under a display: listings walked with F9 and F10,
// RTF documents shown with their formatting and saved back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <wx/dcmemory.h>
#include <wx/prntbase.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stc/stc.h>
#include <wx/uiaction.h>

#include "docbrowser/browser_globals.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/rtf_reader.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/rich_text_binding.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/docbrowser/ui/browser_window_data.h"
#include "tests/support/gui_test_support.h"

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
