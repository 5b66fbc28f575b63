// The page dialog on screen: the list, the selected page's number and name,
// the buttons the user may press, and the result each press ends with.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/message_box.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/ui/page_select_window.h"
#include "tests/support/gui_test_support.h"

namespace {

// Gives the dialog four pages with index 1 current, of which only index 2 has a name. Page indices
// in the document start at 0, while the dialog shows numbers from 1, so index 1 appears as "2" in
// the field and the first list row reads "001".
class PageSelectWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Doc().gPageCount = 4;
    Doc().gCurrentPage = 1;
    Doc().gPageInfo[2].name = DuplicateString("Power supply");
  }
  // Runs before the members are destroyed, so Doc() is still the test's own document. Slots
  // without a name hold null, which free accepts, so the loop can cover the whole table instead of
  // just the pages in use.
  void TearDown() override {
    for (int i = 0; i < kMaxPages; ++i) {
      std::free(Doc().gPageInfo[i].name);
      Doc().gPageInfo[i].name = nullptr;
    }
  }
  ScopedSchematicState state_;
  template <typename Control>
  static Control* Find(wxWindow* window, int id) {
    return wxDynamicCast(window->FindWindow(id), Control);
  }
  // Hands the event straight to the window's handler. This skips the button itself, so a press
  // gets through even where the button is disabled; tests that care about that check IsEnabled
  // separately.
  static void Press(wxWindow* window, int id) {
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(window->FindWindow(id));
    window->GetEventHandler()->ProcessEvent(e);
  }
  // SetSelection changes the row without sending an event, so the event a real click would cause
  // is built by hand. It starts at the list and, being a command event, travels up to the dialog
  // if the list does not handle it.
  static void Choose(wxWindow* window, int item) {
    wxListBox* list = Find<wxListBox>(window, kPageDlgList);
    list->SetSelection(item);
    wxCommandEvent e(wxEVT_LISTBOX, kPageDlgList);
    e.SetEventObject(list);
    e.SetInt(item);
    list->GetEventHandler()->ProcessEvent(e);
  }
  qv::ScopedScriptedMessages messages_;
};

TEST_F(PageSelectWindowTest, ShowsThePagesAndFollowsTheChoice) {
  PageDialogModel model;
  auto* window = new PageSelectWindow(nullptr, &model);
  window->Show();
  qvtest::PumpEvents(100);
  wxListBox* list = Find<wxListBox>(window, kPageDlgList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 4u);
  EXPECT_EQ(list->GetString(0), "001");
  EXPECT_EQ(list->GetSelection(), 1);
  EXPECT_EQ(Find<wxTextCtrl>(window, kPageDlgEdit)->GetValue(), "2");
  // Delete is off while the dialog opens on the current page, index 1, and comes on once index 2
  // is chosen below.
  EXPECT_FALSE(Find<wxButton>(window, kPageDlgDelete)->IsEnabled());
  EXPECT_TRUE(Find<wxButton>(window, kPageDlgNext)->IsEnabled());
  Choose(window, 2);
  qvtest::PumpEvents(50);
  EXPECT_EQ(Find<wxTextCtrl>(window, kPageDlgEdit)->GetValue(), "3");
  EXPECT_EQ(Find<wxStaticText>(window, kPageDlgDescription)->GetLabel(), "Power supply");
  EXPECT_TRUE(Find<wxButton>(window, kPageDlgDelete)->IsEnabled());
  qvtest::SaveWindowScreenshot(window, "schematic_page_dialog");
  // A number typed into the field is taken when a button is pressed.
  wxTextCtrl* edit = Find<wxTextCtrl>(window, kPageDlgEdit);
  // ChangeValue sends no text event and leaves the control unmodified, so MarkDirty is what makes
  // the number count as typed. The typed 4 then wins over list row 2 and gives page index 3.
  edit->ChangeValue("4");
  edit->MarkDirty();
  Press(window, wxID_OK);
  EXPECT_EQ(window->Result(), 1);
  EXPECT_EQ(Doc().gSelectedPage, 3);
  window->Destroy();
}

TEST_F(PageSelectWindowTest, ButtonsEndTheDialogWithTheirResults) {
  struct Case {
    int item;
    int button;
    int result;
    int selected;
  };
  // Each row is the item chosen, the button, the result and the page index left selected. Previous
  // from 2 gives 1, Next on the last page stays at 3, New gives 4, one past the existing indices 0
  // to 3, and Cancel keeps the 2 that was chosen but ends with 0.
  const Case cases[] = {{2, kPageDlgDelete, kPageDlgDeleteResult, 2},
                        {3, kPageDlgNext, 1, 3},
                        {2, kPageDlgPrevious, 1, 1},
                        {2, kPageDlgNew, 1, 4},
                        {2, wxID_CANCEL, 0, 2}};
  for (const Case& c : cases) {
    PageDialogModel model;
    auto* window = new PageSelectWindow(nullptr, &model);
    window->Show();
    Choose(window, c.item);
    Press(window, c.button);
    EXPECT_EQ(window->Result(), c.result) << c.button;
    EXPECT_EQ(Doc().gSelectedPage, c.selected) << c.button;
    window->Destroy();
  }
  // Delete on the first page explains and leaves the dialog open.
  PageDialogModel model;
  auto* window = new PageSelectWindow(nullptr, &model);
  window->Show();
  Choose(window, 3);
  Choose(window, 0);
  Press(window, kPageDlgDelete);
  // A window still shown means the press did not end the dialog; the text checked next comes from
  // the scripted boxes, so no real box waits for an answer.
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(messages_->LastText(), "Cannot delete first page");
  window->Destroy();
  // Destroy only queues a top-level window for deletion; running the event loop lets that happen
  // within the test.
  qvtest::PumpEvents(50);
}

}  // namespace
