// The text and title block dialogs on screen: what they show of a state and
// what they hand back after the user typed.
#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "schematic/model/ui/object_dialogs.h"
#include "tests/support/gui_test_support.h"

namespace {

// Gives null both when no child has the id and when the child is not a text control, so callers
// assert on the result before using it.
wxTextCtrl* Text(wxWindow* dialog, int id) { return wxDynamicCast(dialog->FindWindow(id), wxTextCtrl); }

TEST(ObjectDialogs, TextObjectHandsBackAnEditedLine) {
  auto* dialog = new TextObjectDialog(nullptr);
  dialog->Load({".tran 1n 1u", false});
  dialog->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(dialog, "schematic_text_object_dialog");
  // The first Store runs before any edit: it still fills in the text but leaves modified false, so
  // a caller has to look at the flag to tell whether the user changed anything.
  TextObjectDialogState state;
  dialog->Store(&state);
  EXPECT_FALSE(state.modified);
  EXPECT_EQ(state.text, ".tran 1n 1u");
  wxTextCtrl* edit = Text(dialog, 100);
  ASSERT_NE(edit, nullptr);
  edit->SetInsertionPointEnd();
  edit->WriteText(" 0");
  edit->MarkDirty();  // as typing does
  dialog->Store(&state);
  EXPECT_TRUE(state.modified);
  EXPECT_EQ(state.text, ".tran 1n 1u 0");
  // Top-level windows are ended with Destroy, not delete, because wxWidgets may still hold pending
  // events for them.
  dialog->Destroy();
}

TEST(ObjectDialogs, TextBoxShowsItsLinesAndUse) {
  auto* dialog = new TextBoxDialog(nullptr);
  dialog->Load({".param r=1k\r\n* load\r\n.op", 1, false});
  dialog->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(dialog, "schematic_text_box_dialog");
  // The state was loaded with use 1, so the 2 expected below can only come from this radio button
  // and not from a value Load passed straight through.
  auto* never = wxDynamicCast(dialog->FindWindow(151), wxRadioButton);
  ASSERT_NE(never, nullptr);
  never->SetValue(true);
  TextBoxDialogState state;
  dialog->Store(&state);
  EXPECT_EQ(state.netlistUse, 2);
  EXPECT_FALSE(state.modified);
  // The lines went in with CR LF ends and are compared with bare LF ends, the form
  // TextBoxLinesFromControl gives.
  EXPECT_EQ(TextBoxLinesFromControl(state.text), ".param r=1k\n* load\n.op");
  dialog->Destroy();
}

TEST(ObjectDialogs, TitleBlockFieldsKeepTheirLimits) {
  auto* dialog = new TitleBlockDialog(nullptr);
  TitleBlockDialogState state;
  // The position in this array is the field index used in fields and changed; index 1 is left
  // empty so that a blank field is loaded too.
  const char* texts[kTitleFieldCount] = {"RC low-pass", "", "File: /home/user/rc.sch", "Page: 1 of 1", "No:",
                                         "Rev: 3",      "Drawn by: A. Engineer", "Created: 05-Mar-2026",
                                         "05-Mar-2026 14:07", "Size: A"};
  for (int i = 0; i < kTitleFieldCount; ++i) state.fields[i] = texts[i];
  dialog->Load(state);
  dialog->Show();
  qvtest::PumpEvents(100);
  qvtest::SaveWindowScreenshot(dialog, "schematic_title_block_dialog");
  // Control 108 shows field 3, the "Page:" line, which is why the checks below look at index 3.
  wxTextCtrl* page = Text(dialog, 108);
  ASSERT_NE(page, nullptr);
  page->SelectAll();
  // Forty characters go well past the 19 that may come back, so the size check shows that the
  // limit holds for replaced text.
  page->WriteText(wxString('x', 40));
  page->MarkDirty();
  TitleBlockDialogState back;
  dialog->Store(&back);
  EXPECT_TRUE(back.changed[3]);
  EXPECT_FALSE(back.changed[0]);
  EXPECT_EQ(back.fields[0], "RC low-pass");
  EXPECT_LE(back.fields[3].size(), 19u);
  dialog->Destroy();
}

}  // namespace
