/*
 * Sets a control's value in code, then sends by hand the event a user's action would have caused,
 * through the control's own handler so that it climbs to the dialog as usual. Events are processed
 * before the helper returns, so a test can check the outcome at once. A failed ASSERT leaves only
 * the helper; the calling test runs on.
 */
#include "tests/support/dialog_events.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace qvtest {

void Type(wxWindow* dialog, int id, const std::string& text) {
  // The cast gives null both for a missing control and for one of another class.
  auto* edit = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text.c_str()));
  // Must follow SetValue, which clears the modified flag.
  edit->MarkDirty();
}

void Click(wxWindow* dialog, int id) {
  wxWindow* control = dialog->FindWindow(id);
  ASSERT_NE(control, nullptr) << id;
  wxEventType type = wxEVT_BUTTON;
  if (auto* box = wxDynamicCast(control, wxCheckBox)) {
    // SetValue sends no event itself, hence the one built below.
    box->SetValue(!box->GetValue());
    type = wxEVT_CHECKBOX;
  } else if (auto* radio = wxDynamicCast(control, wxRadioButton)) {
    radio->SetValue(true);
    type = wxEVT_RADIOBUTTON;
  }
  wxCommandEvent event(type, id);
  event.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(event);
}

void Pick(wxWindow* dialog, int id, const std::string& entry) {
  wxWindow* control = dialog->FindWindow(id);
  ASSERT_NE(control, nullptr) << id;
  wxCommandEvent event(wxEVT_CHOICE, id);
  if (auto* list = wxDynamicCast(control, wxListBox)) {
    // The true asks for a case-sensitive match.
    const int index = list->FindString(wxString::FromUTF8(entry.c_str()), true);
    ASSERT_NE(index, wxNOT_FOUND) << entry;
    list->SetSelection(index);
    event.SetEventType(wxEVT_LISTBOX);
    event.SetInt(index);
  } else if (auto* choice = wxDynamicCast(control, wxChoice)) {
    const int index = choice->FindString(wxString::FromUTF8(entry.c_str()), true);
    ASSERT_NE(index, wxNOT_FOUND) << entry;
    choice->SetSelection(index);
    event.SetInt(index);
  }
  event.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(event);
}

// Unlike Click, sends a button event whatever class the control has.
void Press(wxWindow* dialog, int id) {
  wxWindow* control = dialog->FindWindow(id);
  ASSERT_NE(control, nullptr) << id;
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(event);
}

}  // namespace qvtest
