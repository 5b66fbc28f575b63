// The format bar and the ruler on a rich-text document: shown for RTF,
// hidden for text, the ruler's drags set the paragraph's indents and tab
// stops, the bar's boxes and colour popup format the selection.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/uiaction.h>
#include <wx/richtext/richtextctrl.h>

#include "docbrowser/colour_popup_entries.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/format_bar.h"
#include "docbrowser/ui/indent_ruler.h"
#include "docbrowser/ui/rich_text_binding.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_menus.h"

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

// The bar's Bold and Bullets buttons clicked with the X server's pointer:
// each click switches the text's style once, whatever the button showed
// before (the caret may just have moved into another paragraph), and the
// button then shows the text's style.
TEST_F(FormatBarWindowTest, BoldAndBulletButtonsSwitchTheTextOnce) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  frame_->Raise();
  qvtest::PumpEvents(200);
  FormatBar& bar = frame_->formatBar();
  wxRichTextCtrl& rich = Rich();
  const long second = rich.GetValue().Find("The long-tailed");
  ASSERT_GT(second, 0);
  auto bulleted = [&](long at) {
    const wxRichTextAttr& attr = rich.GetFocusObject()->GetParagraphAtPosition(at)->GetAttributes();
    return attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
  };

  rich.SetSelection(second, second + 3);
  for (bool expected : {true, false}) {
    ASSERT_TRUE(qvtest::ClickToolbarTool(&bar, kCmdBold));
    qvtest::PumpUntil([&] { return rich.IsSelectionBold() == expected; }, 2000);
    EXPECT_EQ(rich.IsSelectionBold(), expected);
    EXPECT_EQ(bar.GetToolState(kCmdBold), expected);
  }

  rich.SetInsertionPoint(second + 2);
  ASSERT_TRUE(qvtest::ClickToolbarTool(&bar, kCmdBullets));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return bulleted(second); }, 2000));
  EXPECT_TRUE(bar.GetToolState(kCmdBullets));
  // The caret goes to the title, which has no bullet, and the button is
  // clicked before the bar caught up with the caret.
  ASSERT_FALSE(bulleted(0));
  wxUIActionSimulator().Char(WXK_HOME, wxMOD_CONTROL);
  ASSERT_TRUE(qvtest::ClickToolbarTool(&bar, kCmdBullets));
  EXPECT_TRUE(qvtest::PumpUntil([&] { return bulleted(0); }, 2000));
  EXPECT_TRUE(bulleted(second));
  EXPECT_TRUE(bar.GetToolState(kCmdBullets));
  ASSERT_TRUE(qvtest::ClickToolbarTool(&bar, kCmdBullets));
  EXPECT_TRUE(qvtest::PumpUntil([&] { return !bulleted(0); }, 2000));
  EXPECT_FALSE(bar.GetToolState(kCmdBullets));
}

// View > Toolbar, Format Bar, Ruler and Status Bar chosen with the pointer
// through the real menu: each click hides or shows its bar once, and the
// item shows the bar's state when the menu opens.
TEST_F(FormatBarWindowTest, ViewItemsSwitchTheirBarOncePerClick) {
  ASSERT_TRUE(frame_->OpenFile(kFormatted));
  frame_->Raise();
  qvtest::PumpEvents(200);
  const std::pair<int, wxWindow*> bars[] = {{kCmdToggleToolBar, frame_->GetToolBar()},
                                            {kCmdToggleFormatBar, &frame_->formatBar()},
                                            {kCmdToggleRuler, &frame_->ruler()},
                                            {kCmdToggleStatusBar, frame_->GetStatusBar()}};
  for (const auto& [id, bar] : bars) {
    ASSERT_NE(bar, nullptr) << id;
    for (bool after : {false, true}) {
      const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame_, id);
      ASSERT_TRUE(item.chosen) << id;
      EXPECT_EQ(item.checked, !after) << id << ": the mark before the click";
      EXPECT_EQ(bar->IsShown(), after) << id;
    }
    EXPECT_TRUE(qvtest::ShowMenuItem(frame_, id).checked) << id;
  }
}

}  // namespace
}  // namespace qv::docbrowser
