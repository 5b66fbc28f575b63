// The format bar and the ruler on a rich-text document: shown for RTF,
// hidden for text, the ruler's drags set the paragraph's indents and tab
// stops, the bar's boxes and colour popup format the selection.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>

#include "docbrowser/colour_popup_entries.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/format_bar.h"
#include "docbrowser/ui/indent_ruler.h"
#include "docbrowser/ui/rich_text_binding.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace qv::docbrowser {
namespace {

const std::string kListing = std::string(QV_TEST_DATA_DIR) + "/docbrowser/diffamp_errors.OUT";
const std::string kFormatted = std::string(QV_TEST_DATA_DIR) + "/docbrowser/formatted.rtf";

class FormatBarWindowTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    frame_ = new BrowserFrame(nullptr);
    frame_->SetSize(60, 40, 900, 640);
    frame_->Show();
    ASSERT_TRUE(frame_->NewDocument());
    qvtest::PumpEvents(200);
  }
  void TearDown() override {
    frame_->view().SetModified(false);
    frame_->Destroy();
    qvtest::PumpEvents(100);
    BrowserTest::TearDown();
  }
  wxRichTextCtrl& Rich() { return *frame_->view().richCtrl(); }
  ParaFormat FirstParagraph() { return SelectedParagraphFormats(Rich()).at(0); }
  // A drag on the ruler from one position to another, as the mouse makes it.
  void Drag(int fromX, int fromY, int toX, int toY) {
    IndentRuler& ruler = frame_->ruler();
    auto send = [&](wxEventType type, int x, int y) {
      wxMouseEvent e(type);
      e.SetPosition(wxPoint(x, y));
      e.SetLeftDown(type != wxEVT_LEFT_UP);
      e.SetEventObject(&ruler);
      ruler.ProcessWindowEvent(e);
      qvtest::PumpEvents(20);
    };
    send(wxEVT_LEFT_DOWN, fromX, fromY);
    send(wxEVT_MOTION, (fromX + toX) / 2, toY);
    send(wxEVT_MOTION, toX, toY);
    send(wxEVT_LEFT_UP, toX, toY);
  }

  BrowserFrame* frame_ = nullptr;
};

TEST_F(FormatBarWindowTest, RtfShowsTheBarsAndTheRulerSetsIndentsAndTabs) {
  gBrowserOptions.units = 0;  // inches: the markers snap to eighths
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  qvtest::PumpEvents(200);
  ASSERT_TRUE(frame_->view().rich());
  EXPECT_TRUE(frame_->formatBar().IsShown());
  EXPECT_TRUE(frame_->ruler().IsShown());
  Rich().SetInsertionPoint(0);
  frame_->SyncBars();
  qvtest::PumpEvents(100);
  EXPECT_FALSE(frame_->formatBar().FaceBox()->GetValue().empty());
  EXPECT_FALSE(frame_->formatBar().SizeBox()->GetValue().empty());
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_, "docbrowser_format_bar_and_ruler").empty());

  // The left indent's box drags both left markers one inch to the right.
  IndentRuler& ruler = frame_->ruler();
  const ParaFormat before = FirstParagraph();
  const int boxY = ruler.GetClientSize().y - 5;
  const int leftX = ruler.PixelOf(ruler.Model().Left());
  Drag(leftX, boxY, leftX + ruler.PixelOf(1440) - ruler.PixelOf(0), boxY);
  ParaFormat after = FirstParagraph();
  EXPECT_EQ(after.leftIndent, before.leftIndent + 1440);
  EXPECT_EQ(after.firstIndent, before.firstIndent);

  // The right indent half an inch in from the right margin.
  frame_->SyncBars();
  const int rightX = ruler.PixelOf(ruler.Model().Right());
  Drag(rightX, boxY - 3, ruler.PixelOf(ruler.Model().PrintableWidth() - 720), boxY - 3);
  after = FirstParagraph();
  EXPECT_EQ(after.rightIndent, 720);

  // A click on the empty scale sets a tab stop; dragged off the ruler it goes.
  frame_->SyncBars();
  const int tabX = ruler.PixelOf(4320);
  Drag(tabX, 8, tabX, 8);
  EXPECT_EQ(FirstParagraph().tabs, std::vector<int>{4320});
  qvtest::PumpEvents(100);
  frame_->SyncBars();
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_, "docbrowser_ruler_indents_set").empty());
  Drag(tabX, 8, tabX, 60);
  EXPECT_TRUE(FirstParagraph().tabs.empty());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FormatBarWindowTest, SizeBoxAndColourPopupFormatTheSelection) {
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  qvtest::PumpEvents(200);
  Rich().SetSelection(0, 4);
  FormatBar& bar = frame_->formatBar();
  auto style = [this] {
    wxRichTextAttr attr;
    EXPECT_TRUE(Rich().GetStyle(1, attr));
    return attr;
  };
  bar.SizeBox()->SetValue("14");
  bar.ApplySize();
  bar.ApplyColourCommand(kCmdFirstColour + 9);  // Red
  EXPECT_EQ(style().GetFontSize(), 14);
  EXPECT_EQ(style().GetTextColour(), wxColour(255, 0, 0));
  // A size out of range is refused and the box shows the last good one.
  bar.SizeBox()->SetValue("1639");
  bar.ApplySize();
  EXPECT_EQ(Texts(), std::vector<std::string>{"The number must be between 1 and 1638."});
  EXPECT_EQ(bar.SizeBox()->GetValue(), "14");
  EXPECT_EQ(style().GetFontSize(), 14);
}

TEST_F(FormatBarWindowTest, TextDocumentsHideTheBarsAndRtfShowsThemAgain) {
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  qvtest::PumpEvents(100);
  ASSERT_TRUE(frame_->OpenFile(kListing));
  qvtest::PumpEvents(100);
  EXPECT_EQ(frame_->document().type(), kDocTypeText);
  EXPECT_FALSE(frame_->formatBar().IsShown());
  EXPECT_FALSE(frame_->ruler().IsShown());
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  qvtest::PumpEvents(100);
  EXPECT_TRUE(frame_->formatBar().IsShown());
  EXPECT_TRUE(frame_->ruler().IsShown());
}

// The ruler dragged with the display's mouse: while the button is held, a
// dotted line runs down the view at the marker, as the screen shows it.
TEST_F(FormatBarWindowTest, TheDragLineShowsOnTheScreenWhileAMarkerIsDragged) {
  if (!qvtest::XInputPresent() || !qvtest::MissingDecoders({"import"}).empty())
    GTEST_SKIP() << "no xdotool or ImageMagick";
  gBrowserOptions.units = 0;
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  frame_->Raise();
  qvtest::PumpEvents(200);
  frame_->SyncBars();
  IndentRuler& ruler = frame_->ruler();
  wxWindow* view = frame_->view().ActiveControl();
  ASSERT_NE(view, nullptr);

  // The right indent marker, held and moved an inch to the left.
  const int y = ruler.GetClientSize().y - 5 - 3;
  const wxPoint from = ruler.ClientToScreen(wxPoint(ruler.PixelOf(ruler.Model().Right()), y));
  const wxPoint to = from - wxPoint(ruler.PixelOf(1440) - ruler.PixelOf(0), 0);
  auto at = [](wxPoint p) { return std::vector<std::string>{std::to_string(p.x), std::to_string(p.y)}; };
  std::vector<std::string> press{"mousemove"};
  for (const std::string& a : at(from)) press.push_back(a);
  qvtest::Xdo(press);
  qvtest::Xdo({"mousedown", "1"});
  ASSERT_TRUE(qvtest::PumpUntil([&] { return ruler.Model().Dragging(); }, 5000));
  std::vector<std::string> move{"mousemove"};
  for (const std::string& a : at(to)) move.push_back(a);
  qvtest::Xdo(move);
  const int lineX = to.x;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return ruler.ClientToScreen(wxPoint(ruler.PixelOf(ruler.Model().DragPosition()), 0)).x == lineX; }, 5000));
  qvtest::PumpEvents(200);  // the view paints the line

  qvtest::TempFolder folder;
  const std::string shot = folder / "screen.png";
  qvtest::RunDecoder("import", {"-window", "root", shot}, folder / "import.txt");
  qvtest::Xdo({"mouseup", "1"});
  qvtest::PumpUntil([&] { return !ruler.Model().Dragging(); }, 5000);
  wxImage screen(shot, wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(screen.IsOk());
  std::error_code ignored;
  std::filesystem::copy_file(shot, qvtest::ScreenshotDir() + "/docbrowser_ruler_drag_line.png",
                             std::filesystem::copy_options::overwrite_existing, ignored);

  // Down the view's column at the marker: black and white pixels in turn.
  const wxRect box = view->GetScreenRect();
  int black = 0, white = 0;
  for (int py = box.y + 2; py < box.GetBottom() - 2; ++py) {
    const int level = screen.GetRed(lineX, py) + screen.GetGreen(lineX, py) + screen.GetBlue(lineX, py);
    if (level < 100) ++black;
    if (level > 700) ++white;
  }
  EXPECT_GT(black, box.height / 3) << "no dotted line down the view at x " << lineX;
  EXPECT_GT(white, box.height / 3);
}

}  // namespace
}  // namespace qv::docbrowser
