// The browser's dialogs driven as a user drives them: typed values, buttons,
// messages for bad input.
#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/propdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "docbrowser/browser_globals.h"
#include "docbrowser/ui/browser_dialogs.h"
#include "docbrowser/ui/options_sheet.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/support/gui_test_support.h"

namespace qv::docbrowser {
namespace {

// Each test queues its user actions with WhileModal and then calls the dialog's Run function,
// which blocks until a step closes the dialog. The results are checked after that call returns.
class BrowserDialogsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    gBrowserOptions.units = 0;  // inches
    parent_ = new wxFrame(nullptr, wxID_ANY, "parent");
    parent_->Show();
  }
  void TearDown() override {
    // Destroy puts off the deletion of a top-level window until events are handled, so the pump
    // lets the frame go before the base class tears down.
    parent_->Destroy();
    qvtest::PumpEvents(50);
    BrowserTest::TearDown();
  }

  // Runs the steps one after the other while the dialog is up.
  void WhileModal(std::vector<std::function<void()>> steps) {
    // The steps run after this function has returned, so they must live on the heap and not in its
    // frame.
    auto queue = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [queue, next](std::size_t i) {
      if (i >= queue->size()) return;
      (*queue)[i]();
      // Posting the next step, not calling it, lets the dialog handle what the last one caused.
      wxTheApp->CallAfter([next, i] { (*next)(i + 1); });
    };
    wxTheApp->CallAfter([next] { (*next)(0); });
  }

  static wxTextCtrl* Text(int id) { return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id)); }
  static wxComboBox* Combo(int id) { return dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(id)); }
  static void Click(int id) {
    wxWindow* w = wxWindow::FindWindowById(id);
    ASSERT_NE(w, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }

  wxFrame* parent_ = nullptr;
};

// Indents are in twips, 1440 to the inch, so -360 shows as -0.25". The first OK is refused for the
// right indent of 22.1 and must leave the dialog open for the next step; the second, with that
// field empty, is accepted.
TEST_F(BrowserDialogsTest, ParagraphDialogShowsTheFormatAndRefusesBadValues) {
  ParaFormat p;
  p.leftIndent = 1440;
  p.firstIndent = -360;
  p.rightIndent = 0;
  p.align = ParaAlign::kCenter;
  WhileModal({
      [] {
        EXPECT_EQ(Text(kIdParaLeft)->GetValue(), "1\"");
        EXPECT_EQ(Text(kIdParaFirst)->GetValue(), "-0.25\"");
        EXPECT_EQ(Combo(kIdParaAlign)->GetSelection(), 2);
        Text(kIdParaRight)->SetValue("22.1");
        Text(kIdParaLeft)->SetValue("2.54cm");
      },
      [this] {
        qvtest::SaveWindowScreenshot(wxDynamicCast(wxGetTopLevelParent(Text(kIdParaLeft)), wxWindow),
                                     "docbrowser_paragraph_dialog");
        Click(wxID_OK);  // refused: 22.1 inches is out of range
      },
      [this] {
        EXPECT_EQ(Texts(), (std::vector<std::string>{"The measurement must be between -22\" and 22\"."}));
        Text(kIdParaRight)->SetValue("");
        Click(wxID_OK);
      },
  });
  std::optional<ParagraphSelection> change = RunParagraphDialog(parent_, SelectionOfParagraph(p), 1);
  ASSERT_TRUE(change);
  EXPECT_FALSE(change->mask & kPfRightIndent);  // left empty: unchanged
  ParaFormat out = ApplySelection(p, *change);
  EXPECT_EQ(out.leftIndent, 1440);   // 2.54cm is what "1 inch" shows
  EXPECT_EQ(out.firstIndent, -360);
  EXPECT_EQ(out.align, ParaAlign::kCenter);
}

// The list starts with 1440, one inch. Setting 0.5 adds 720 in front of it, setting 1 again adds
// nothing, and the 2 still in the field becomes 2880 on OK.
TEST_F(BrowserDialogsTest, TabsDialogSetsClearsAndKeepsThemInOrder) {
  WhileModal({
      [] {
        EXPECT_EQ(Combo(kIdTabCombo)->GetCount(), 1u);
        Combo(kIdTabCombo)->SetValue("0.5");
        Click(kIdTabSet);
      },
      [] {
        Combo(kIdTabCombo)->SetValue("1");  // already there
        Click(kIdTabSet);
      },
      [] {
        EXPECT_EQ(Combo(kIdTabCombo)->GetCount(), 2u);
        EXPECT_EQ(Combo(kIdTabCombo)->GetString(0), "0.5\"");
        Combo(kIdTabCombo)->SetValue("2");  // pending text: set by OK
        Click(wxID_OK);
      },
  });
  std::optional<std::vector<int>> tabs = RunTabStopsDialog(parent_, {1440});
  ASSERT_TRUE(tabs);
  EXPECT_EQ(*tabs, (std::vector<int>{720, 1440, 2880}));
}

// An empty field is refused here, unlike in the paragraph dialog, where it means no change. After
// the message, 0.5 in the top field gives 720 and the other three margins come back as they went
// in.
TEST_F(BrowserDialogsTest, MarginsDialogNeedsEveryField) {
  WhileModal({
      [] {
        EXPECT_EQ(Text(kIdMarginLeft)->GetValue(), "1.25\"");
        Text(kIdMarginTop)->SetValue("");
        Click(wxID_OK);
      },
      [this] {
        ASSERT_EQ(Texts().size(), 1u);
        Text(kIdMarginTop)->SetValue("0.5");
        Click(wxID_OK);
      },
  });
  std::optional<Rect32> m = RunPageMarginsDialog(parent_, Rect32{1800, 1440, 1800, 1440});
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, (Rect32{1800, 720, 1800, 1440}));
}

// The parent frame is in the same list, so the cast picks out the sheet; null when none is open.
wxPropertySheetDialog* OpenSheet() {
  for (wxWindow* w : wxTopLevelWindows) {
    if (auto* sheet = dynamic_cast<wxPropertySheetDialog*>(w)) return sheet;
  }
  return nullptr;
}

TEST_F(BrowserDialogsTest, OptionsSheetOpensOnTheTypesPageAndReturnsItsValues) {
  OptionsSheetModel model = OptionsSheetFrom(gBrowserOptions);
  WhileModal({
      [] {
        wxPropertySheetDialog* sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        wxBookCtrlBase* book = sheet->GetBookCtrl();
        EXPECT_EQ(book->GetPageCount(), 6u);
        EXPECT_EQ(book->GetSelection(), kPageRichText);
        EXPECT_EQ(book->GetPageText(kPageText), "Text");
        wxWindow* units = book->GetPage(0);
        // The id 1026 occurs both on this page and on the text page, so the search has to start
        // from the page and not from the sheet.
        dynamic_cast<wxRadioButton*>(units->FindWindow(1026))->SetValue(true);  // points
        wxWindow* text = book->GetPage(kPageText);
        dynamic_cast<wxRadioButton*>(text->FindWindow(1026))->SetValue(true);  // wrap to window
        dynamic_cast<wxCheckBox*>(text->FindWindow(1028))->SetValue(false);    // no toolbar
        qvtest::SaveWindowScreenshot(sheet, "docbrowser_options_sheet");
        // Ends the modal loop without an OK button event, so the changed values must reach the
        // model without one.
        sheet->EndModal(wxID_OK);
      },
  });
  ASSERT_TRUE(RunOptionsSheet(parent_, model, kPageRichText));
  EXPECT_EQ(model.units, 2);
  EXPECT_EQ(model.pages[kPageText].wrap, kWrapToWindow);
  EXPECT_FALSE(model.pages[kPageText].toolbar);
  // The toolbar setting belongs to one page, so clearing it for text must not touch rich text.
  EXPECT_TRUE(model.pages[kPageRichText].toolbar);
}

}  // namespace
}  // namespace qv::docbrowser
