// The page dialog's window (SHEET_SEL_DLG "Open Schematic Page"): it shows
// a PageDialogModel and hands the user's actions to it.
#pragma once

#include <wx/dialog.h>

#include "schematic/model/page_dialog.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class PageSelectWindow : public wxDialog {
 public:
  PageSelectWindow(wxWindow* owner, PageDialogModel* model);
  // The result the window ended with (also when it was not shown modally).
  int Result() const { return result_; }

 private:
  // Shows the model's selection, number, name and enabled buttons.
  void ShowSelection();
  void ReadEditField();
  void Finish(int result);
  void OnList(wxCommandEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnEditLeft(wxFocusEvent& event);
  void OnClose(wxCloseEvent& event);

  PageDialogModel* model_;
  wxListBox* list_;
  wxTextCtrl* edit_;
  wxStaticText* description_;
  wxButton* delete_;
  wxButton* previous_;
  wxButton* next_;
  wxButton* ok_;
  int result_ = 0;
};

// The runner of the page dialog (owner is a wxWindow* or null).
int RunPageSelectWindow(void* owner, PageDialogModel* model);
// Makes Page > Open/Delete use this window.
void InstallPageSelectWindow();
