/*
 * Shows the pages of a PageDialogModel in a dialog and turns clicks and typed numbers into calls
 * on that model. The model holds the state: each handler passes the action on, and ShowSelection
 * then copies the outcome back into the controls. Every way of closing goes through Finish, which
 * keeps the result for RunPageSelectWindow to return. The window holds only a plain pointer to the
 * model, so the model must outlive it. InstallPageSelectWindow has to run before the page dialog
 * can use this window.
 */
#include "schematic/model/ui/page_select_window.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

PageSelectWindow::PageSelectWindow(wxWindow* owner, PageDialogModel* model)
    : wxDialog(owner, wxID_ANY, "Open Schematic Page"), model_(model) {
  auto* columns = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(this, wxID_ANY, "Pages:"), 0, wxBOTTOM, 4);
  list_ = new wxListBox(this, kPageDlgList, wxDefaultPosition, wxSize(90, 200));
  // Rows go in unsorted, in model order, because ShowSelection and OnList use the row number as
  // the model's page number.
  for (const std::string& line : model_->PageLines()) list_->Append(wxString::FromUTF8(line));
  left->Add(list_, 1, wxEXPAND);
  columns->Add(left, 0, wxALL | wxEXPAND, 10);

  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* selected = new wxBoxSizer(wxHORIZONTAL);
  selected->Add(new wxStaticText(this, wxID_ANY, "Page selected:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  edit_ = new wxTextCtrl(this, kPageDlgEdit, "", wxDefaultPosition, wxSize(60, -1));
  selected->Add(edit_, 0, wxALIGN_CENTER_VERTICAL);
  right->Add(selected, 0, wxBOTTOM, 10);
  auto* named = new wxBoxSizer(wxHORIZONTAL);
  named->Add(new wxStaticText(this, wxID_ANY, "Description:"), 0, wxRIGHT, 8);
  description_ = new wxStaticText(this, kPageDlgDescription, "", wxDefaultPosition, wxSize(200, -1),
                                  wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  named->Add(description_, 1);
  right->Add(named, 0, wxEXPAND | wxBOTTOM, 14);

  auto* steps = new wxBoxSizer(wxHORIZONTAL);
  previous_ = new wxButton(this, kPageDlgPrevious, "Previous");
  next_ = new wxButton(this, kPageDlgNext, "Next");
  steps->Add(previous_, 1, wxRIGHT, 6);
  steps->Add(next_, 1);
  right->Add(steps, 0, wxEXPAND | wxBOTTOM, 6);
  auto* pages = new wxBoxSizer(wxHORIZONTAL);
  pages->Add(new wxButton(this, kPageDlgNew, "New"), 1, wxRIGHT, 6);
  delete_ = new wxButton(this, kPageDlgDelete, "Delete");
  pages->Add(delete_, 1);
  right->Add(pages, 0, wxEXPAND);
  right->AddStretchSpacer();
  auto* end = new wxBoxSizer(wxHORIZONTAL);
  ok_ = new wxButton(this, wxID_OK, "OK");
  end->Add(ok_, 1, wxRIGHT, 6);
  end->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 1);
  right->Add(end, 0, wxEXPAND | wxTOP, 14);
  columns->Add(right, 1, wxTOP | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
  SetSizerAndFit(columns);

  // Set once here; ShowSelection refreshes only the Delete button.
  previous_->Enable(model_->StepEnabled());
  next_->Enable(model_->StepEnabled());
  ShowSelection();
  ok_->SetDefault();
  list_->SetFocus();

  // The handlers are bound last, so filling the controls and setting the focus above cannot reach
  // the model.
  list_->Bind(wxEVT_LISTBOX, &PageSelectWindow::OnList, this);
  // Button events travel up to the parent, so this one binding serves all the buttons.
  Bind(wxEVT_BUTTON, &PageSelectWindow::OnButton, this);
  edit_->Bind(wxEVT_KILL_FOCUS, &PageSelectWindow::OnEditLeft, this);
  Bind(wxEVT_CLOSE_WINDOW, &PageSelectWindow::OnClose, this);
}

void PageSelectWindow::ShowSelection() {
  int page = model_->Selected();
  // A selection outside the list leaves the highlighted row as it is.
  if (page >= 0 && page < static_cast<int>(list_->GetCount())) list_->SetSelection(page);
  // ChangeValue sends no text event and marks the field unmodified, so ReadEditField reacts only
  // to what the user typed.
  edit_->ChangeValue(wxString::FromUTF8(model_->EditText()));
  description_->SetLabel(wxString::FromUTF8(model_->Description()));
  delete_->Enable(model_->DeleteEnabled());
}

// Runs both when the field loses focus and on every button press; the modified flag makes the
// second call do nothing.
void PageSelectWindow::ReadEditField() {
  if (!edit_->IsModified()) return;
  model_->EditFieldLeft(edit_->GetValue().ToStdString(wxConvUTF8), true);
  edit_->DiscardEdits();
  ShowSelection();
}

void PageSelectWindow::Finish(int result) {
  // Kept in a member because Hide, unlike EndModal, hands no result to a caller.
  result_ = result;
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

void PageSelectWindow::OnList(wxCommandEvent& event) {
  model_->SelectFromList(event.GetSelection());
  ShowSelection();
  ok_->SetFocus();
}

void PageSelectWindow::OnEditLeft(wxFocusEvent& event) {
  ReadEditField();
  // The text control needs the focus event too, for its own handling.
  event.Skip();
}

void PageSelectWindow::OnButton(wxCommandEvent& event) {
  // A number typed and not yet left counts as chosen.
  ReadEditField();
  switch (event.GetId()) {
    case kPageDlgNew: Finish(model_->PressNew()); break;
    case kPageDlgPrevious: Finish(model_->PressPrevious()); break;
    case kPageDlgNext: Finish(model_->PressNext()); break;
    case kPageDlgDelete: {
      int result = model_->PressDelete();
      // Only Delete can leave the dialog open; the controls then have to show the model's new
      // selection.
      if (result == kPageDlgStayOpen) {
        ShowSelection();
        ok_->SetFocus();
      } else {
        Finish(result);
      }
      break;
    }
    case wxID_OK: Finish(1); break;
    case wxID_CANCEL: Finish(0); break;
    default: event.Skip(); break;
  }
}

void PageSelectWindow::OnClose(wxCloseEvent&) { Finish(0); }

int RunPageSelectWindow(void* owner, PageDialogModel* model) {
  PageSelectWindow window(static_cast<wxWindow*>(owner), model);
  window.ShowModal();
  return window.Result();
}

void InstallPageSelectWindow() { SetPageDialogRunner(RunPageSelectWindow); }
