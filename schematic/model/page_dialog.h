// Page > Open/Delete: the page dialog (SHEET_SEL_DLG "Open Schematic Page").
//
// The window shows a PageDialogModel and forwards the user's actions to it;
// the rules of what is selected, shown and enabled live here, so tests drive
// the dialog without a window. The model works on gSelectedPage.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Controls of the dialog.
enum PageDialogControl {
  kPageDlgList = 101,
  kPageDlgNew = 102,
  kPageDlgPrevious = 103,
  kPageDlgNext = 104,
  kPageDlgDelete = 105,
  kPageDlgEdit = 106,
  kPageDlgDescription = 107,
};

// Dialog results: 1 OK, 0 Cancel or the close box, 2 Delete, -1 when the
// dialog could not be made.
constexpr int kPageDlgDeleteResult = 2;
// A button that leaves the dialog open.
constexpr int kPageDlgStayOpen = -2;

class PageDialogModel {
 public:
  // Selects the current page.
  PageDialogModel();

  // One line per page: the page number from 1 in three digits.
  std::vector<std::string> PageLines() const;
  // The selected page (0-based), its number in the edit field and its name.
  int Selected() const;
  std::string EditText() const;
  std::string Description() const;
  bool DeleteEnabled() const { return deleteEnabled_; }
  bool StepEnabled() const { return stepEnabled_; }

  // The list's selection changed.
  void SelectFromList(int index);
  // The edit field lost the focus; modified tells whether it was edited.
  void EditFieldLeft(const std::string& text, bool modified);
  // Buttons: the result that ends the dialog, or kPageDlgStayOpen.
  int PressNew();
  int PressDelete();
  int PressPrevious();
  int PressNext();

 private:
  void Selection(int page);
  bool deleteEnabled_ = false;
  bool stepEnabled_ = false;
};

// Shows the window: the result above. The program installs the window
// version; tests install scripted ones.
using PageDialogRunner = std::function<int(void* owner, PageDialogModel* model)>;
PageDialogRunner SetPageDialogRunner(PageDialogRunner runner);

// Page > Open/Delete: shows the dialog and then shows, adds or deletes the
// chosen page. Returns the dialog's result, 0 when it could not be shown.
int PageSelectDialog(void* owner);
