// The format bar and the ruler on a rich-text document: shown for RTF,
// hidden for text, the ruler's drags set the paragraph's indents and tab
// stops, the bar's boxes and colour popup format the selection.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/popupwin.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/uiaction.h>

#include "docbrowser/colour_popup_entries.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/font_size_text.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/format_bar.h"
#include "docbrowser/ui/indent_ruler.h"
#include "docbrowser/ui/rich_text_binding.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/docbrowser/ui/browser_window_data.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_menus.h"
#include "tests/support/x_input.h"

namespace qv::docbrowser {
namespace {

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
  // The formatted file opened in front of the pointer; where its second
  // paragraph starts (0 when it did not open).
  long OpenFormattedInFront() {
    if (!frame_->OpenFile(kFormatted)) return 0;
    frame_->Raise();
    qvtest::PumpEvents(200);
    return std::max(0L, static_cast<long>(Rich().GetValue().Find("The long-tailed")));
  }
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

// The format bar driven as a user does, with the pointer and the keys of
// the X server.
class FormatBarInputTest : public FormatBarWindowTest {
 protected:
  void SetUp() override {
    FormatBarWindowTest::SetUp();
    frame_->Raise();
    ASSERT_TRUE(frame_->OpenFile(kFormatted));
    qvtest::PumpEvents(200);
    Rich().SetSelection(0, 4);
    frame_->SyncBars();
  }
  FormatBar& Bar() { return frame_->formatBar(); }
  void Click(wxWindow* window, wxPoint at = wxDefaultPosition) {
    if (at == wxDefaultPosition) at = wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
    sim_.MouseMove(window->ClientToScreen(at));
    qvtest::PumpEvents(30);
    sim_.MouseClick();
    qvtest::PumpEvents(60);
  }
  bool HasFocus(wxWindow* window) {
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
      if (w == window) return true;
    return false;
  }
  // Clicks into the box, waits for its focus and types over its text.
  void TypeInto(wxComboBox* box, const char* text) {
    Click(box, wxPoint(12, box->GetSize().y / 2));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return HasFocus(box); }, 2000));
    box->SelectAll();
    sim_.Text(text);
    ASSERT_TRUE(qvtest::PumpUntil([&] { return box->GetValue() == text; }, 2000)) << box->GetValue();
  }
  void Key(int key, int modifiers = wxMOD_NONE) {
    sim_.Char(key, modifiers);
    qvtest::PumpEvents(60);
  }
  int HalfPointsAt(long position) { return CharFormatAt(Rich(), position).halfPoints; }

  wxUIActionSimulator sim_;
};

// Sizes typed into the size box: applied on Enter and when the box loses
// the focus, kept in half points, refused with the selection's size shown
// again; Esc, Tab and Down act in the box.
TEST_F(FormatBarInputTest, TheSizeBoxAppliesOnEnterAndFocusLossAndKnowsItsKeys) {
  wxComboBox* size = Bar().SizeBox();
  const wxString shown = size->GetValue();
  const int before = HalfPointsAt(1);
  ASSERT_EQ(shown, wxString::FromUTF8(FormatFontSizeText(before * 10)));

  // Out of range, then Tab: the message, the selection's size again, the
  // focus in the face box.
  TypeInto(size, "1639");
  Key(WXK_TAB);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !Texts().empty(); }, 2000));
  EXPECT_EQ(Texts(), std::vector<std::string>{"The number must be between 1 and 1638."});
  EXPECT_EQ(size->GetValue(), shown);
  EXPECT_TRUE(HasFocus(Bar().FaceBox()));
  EXPECT_EQ(HalfPointsAt(1), before);

  // A half point size on Enter: kept as it is, and the text takes the focus.
  TypeInto(size, "10.5");
  Key(WXK_RETURN);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return HalfPointsAt(1) == 21; }, 2000)) << HalfPointsAt(1);
  EXPECT_EQ(ReadRichTextCtrl(Rich()).paragraphs.at(0).runs.at(0).format.halfPoints, 21);
  EXPECT_TRUE(HasFocus(&Rich()));
  frame_->SyncBars();
  EXPECT_EQ(size->GetValue(), "10.5");

  // Typed, then a click elsewhere: applied to the selection as it was.
  TypeInto(size, "16");
  Click(Bar().FaceBox(), wxPoint(12, Bar().FaceBox()->GetSize().y / 2));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return HalfPointsAt(1) == 32; }, 2000)) << HalfPointsAt(1);

  // Esc: what was typed goes, the box shows the selection's size, the text
  // has the focus, nothing is applied.
  TypeInto(size, "30");
  Key(WXK_ESCAPE);
  EXPECT_EQ(size->GetValue(), "16");
  EXPECT_TRUE(HasFocus(&Rich()));
  qvtest::PumpEvents(100);
  EXPECT_EQ(HalfPointsAt(1), 32);

  // Down opens the list.
  int dropped = 0;
  size->Bind(wxEVT_COMBOBOX_DROPDOWN, [&dropped](wxCommandEvent& e) {
    ++dropped;
    e.Skip();
  });
  Click(size, wxPoint(12, size->GetSize().y / 2));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return HasFocus(size); }, 2000));
  Key(WXK_DOWN);
  EXPECT_TRUE(qvtest::PumpUntil([&] { return dropped > 0; }, 2000));
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_, "docbrowser_size_list").empty());
  Key(WXK_ESCAPE);
  EXPECT_EQ(Texts().size(), 1u);
}

// A face typed into the name box applies when the box loses the focus.
TEST_F(FormatBarInputTest, ATypedFaceAppliesWhenTheBoxLosesTheFocus) {
  wxComboBox* face = Bar().FaceBox();
  ASSERT_GT(face->GetCount(), 1u);
  wxString other = face->GetString(0);
  if (other == face->GetValue()) other = face->GetString(1);
  TypeInto(face, other.utf8_str());
  Key(WXK_TAB);
  EXPECT_TRUE(HasFocus(Bar().SizeBox()));
  ASSERT_TRUE(qvtest::PumpUntil(
      [&] {
        wxRichTextAttr attr;
        return Rich().GetStyle(1, attr) && attr.GetFontFaceName() == other;
      },
      2000));
  EXPECT_TRUE(Texts().empty());
}

// The colour popup opens under its button, at its left edge, shows a
// swatch of every colour and gives the clicked one to the selection.
TEST_F(FormatBarInputTest, TheColourPopupOpensUnderItsButtonWithSwatches) {
  wxBitmapButton* button = Bar().ColourButton();
  Click(button);
  ASSERT_TRUE(qvtest::PumpUntil([&] { return Bar().ColourPopup() && Bar().ColourPopup()->IsShown(); }, 2000));
  wxPopupTransientWindow* popup = Bar().ColourPopup();
  const wxRect under = button->GetScreenRect();
  const wxRect rect = popup->GetScreenRect();
  EXPECT_NEAR(rect.GetLeft(), under.GetLeft(), 2);
  EXPECT_NEAR(rect.GetTop(), under.GetBottom() + 1, 3);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(popup, "docbrowser_colour_popup").empty());

  // The swatch of each row, read back from the window.
  const wxSize client = popup->GetClientSize();
  const int rowHeight = client.y / kColourEntries;
  wxBitmap grab(client.x, client.y, 24);
  {
    wxClientDC source(popup);
    wxMemoryDC target(grab);
    ASSERT_TRUE(target.Blit(0, 0, client.x, client.y, &source, 0, 0));
  }
  const wxImage image = grab.ConvertToImage();
  for (int i = 0; i < 16; ++i) {
    const RichColour c = ColourPopupEntry(i).colour;
    const int y = i * rowHeight + rowHeight / 2;
    EXPECT_EQ(wxColour(image.GetRed(25, y), image.GetGreen(25, y), image.GetBlue(25, y)),
              wxColour(c.red, c.green, c.blue))
        << ColourPopupEntry(i).name;
  }

  // Red, clicked.
  Click(popup, wxPoint(60, 9 * rowHeight + rowHeight / 2));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !Bar().ColourPopup(); }, 2000));
  wxRichTextAttr attr;
  ASSERT_TRUE(Rich().GetStyle(1, attr));
  EXPECT_EQ(attr.GetTextColour(), wxColour(255, 0, 0));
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
  const long second = OpenFormattedInFront();
  ASSERT_GT(second, 0);
  FormatBar& bar = frame_->formatBar();
  wxRichTextCtrl& rich = Rich();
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

// The alignment buttons are one group of the toolkit's: a click on one
// aligns the paragraph and leaves the other two up; Bold stays apart.
TEST_F(FormatBarWindowTest, AlignmentButtonsAreOneGroup) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  const long second = OpenFormattedInFront();
  ASSERT_GT(second, 0);
  FormatBar& bar = frame_->formatBar();
  wxRichTextCtrl& rich = Rich();
  rich.SetInsertionPoint(second + 2);
  // The bar settles after the file's open (a click before it reaches no
  // button).
  qvtest::PumpEvents(1000);
  auto alignment = [&] {
    return rich.GetFocusObject()->GetParagraphAtPosition(second)->GetAttributes().GetAlignment();
  };
  const std::pair<int, wxTextAttrAlignment> buttons[] = {{kCmdAlignCenter, wxTEXT_ALIGNMENT_CENTRE},
                                                         {kCmdAlignRight, wxTEXT_ALIGNMENT_RIGHT},
                                                         {kCmdAlignLeft, wxTEXT_ALIGNMENT_LEFT}};
  for (const auto& [id, expected] : buttons) {
    ASSERT_TRUE(qvtest::ClickToolbarTool(&bar, id));
    EXPECT_TRUE(qvtest::PumpUntil([&] { return alignment() == expected; }, 2000)) << id;
    for (const auto& [other, unused] : buttons) EXPECT_EQ(bar.GetToolState(other), other == id) << id << " " << other;
  }
  EXPECT_EQ(bar.FindById(kCmdBold)->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(bar.FindById(kCmdAlignLeft)->GetShortHelp(), "Align Left");
  EXPECT_EQ(bar.FindById(kCmdAlignLeft)->GetLabel(), "Left");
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
  qvtest::MovePointer(from);
  qvtest::Xdo({"mousedown", "1"});
  ASSERT_TRUE(qvtest::PumpUntil([&] { return ruler.Model().Dragging(); }, 5000));
  qvtest::MovePointer(to);
  const int lineX = to.x;
  ASSERT_TRUE(qvtest::PumpUntil(
      [&] { return ruler.ClientToScreen(wxPoint(ruler.PixelOf(ruler.Model().DragPosition()), 0)).x == lineX; }, 5000));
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
