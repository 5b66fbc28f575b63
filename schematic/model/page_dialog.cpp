/*
 * Lets the user choose a page and then carries the choice out. The buttons and fields of the model
 * just move gSelectedPage; no page is opened, added or deleted while the dialog is up. When the
 * runner returns, PageSelectDialog compares gSelectedPage with gCurrentPage and gPageCount and
 * calls the page commands. A selection equal to gPageCount, one past the last page, asks for a new
 * page.
 */
#include "schematic/model/page_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_view.h"

namespace {

PageDialogRunner& Runner() {
  static PageDialogRunner runner;
  return runner;
}

}  // namespace

PageDialogModel::PageDialogModel() {
  // The page on show is preselected; Delete waits for the user's choice.
  Doc().gSelectedPage = Doc().gCurrentPage;
  stepEnabled_ = Doc().gPageCount >= 2;
}

std::vector<std::string> PageDialogModel::PageLines() const {
  std::vector<std::string> lines;
  char line[16];
  for (int i = 0; i < Doc().gPageCount && i < kMaxPages; ++i) {
    std::snprintf(line, sizeof line, "%3.3d", i + 1);
    lines.emplace_back(line);
  }
  return lines;
}

int PageDialogModel::Selected() const { return Doc().gSelectedPage; }

std::string PageDialogModel::EditText() const { return std::to_string(Doc().gSelectedPage + 1); }

std::string PageDialogModel::Description() const {
  // After New the selection is one past the last page, and with a full table that is outside
  // gPageInfo, so the range is tested before the name is read.
  if (Doc().gSelectedPage < 0 || Doc().gSelectedPage >= kMaxPages || !Doc().gPageInfo[Doc().gSelectedPage].name) return {};
  return Doc().gPageInfo[Doc().gSelectedPage].name;
}

void PageDialogModel::Selection(int page) {
  Doc().gSelectedPage = page;
  // Once a page that may go has been chosen, the button stays: pressing it
  // on the first page explains why that one cannot.
  if (Doc().gSelectedPage > 0 && Doc().gPageCount >= 2) deleteEnabled_ = true;
}

void PageDialogModel::SelectFromList(int index) {
  if (index >= 0 && index < Doc().gPageCount) Selection(index);
}

void PageDialogModel::EditFieldLeft(const std::string& text, bool modified) {
  if (!modified || text.empty()) return;
  // Text that does not start with a number gives 0 and fails the range test; "3" selects index 2.
  int v = std::atoi(text.substr(0, 15).c_str());
  if (v >= 1 && v <= Doc().gPageCount) Selection(v - 1);
}

int PageDialogModel::PressNew() {
  Doc().gSelectedPage = Doc().gPageCount;
  return 1;
}

int PageDialogModel::PressDelete() {
  if (Doc().gSelectedPage == 0) {
    InfoBox("Cannot delete first page");
    return kPageDlgStayOpen;
  }
  return kPageDlgDeleteResult;
}

int PageDialogModel::PressPrevious() {
  if (Doc().gSelectedPage > 0) Selection(Doc().gSelectedPage - 1);
  // On the first page the dialog still ends with 1, and the selection stays where it is.
  return 1;
}

int PageDialogModel::PressNext() {
  if (Doc().gSelectedPage < Doc().gPageCount - 1) Selection(Doc().gSelectedPage + 1);
  return 1;
}

PageDialogRunner SetPageDialogRunner(PageDialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }

int PageSelectDialog(void* owner) {
  int result = -1;
  {
    PageDialogModel model;
    // Without an installed runner the result stays -1 and is reported as a failed dialog.
    if (Runner()) result = Runner()(owner, &model);
  }
  if (result < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (result == 0) return 0;
  CloseSubcktView();
  if (result == kPageDlgDeleteResult) {
    DeletePageCommand();
  } else if (Doc().gSelectedPage == Doc().gPageCount) {
    NewPageCommand();
  } else if (Doc().gSelectedPage != Doc().gCurrentPage && Doc().gSelectedPage >= 0 && Doc().gSelectedPage < Doc().gPageCount) {
    ClearSelection();
    // GoToPage empties the current lists without saving them, so the page being left goes into its
    // slot first.
    SavePageState(Doc().gCurrentPage);
    GoToPage(Doc().gSelectedPage);
    ClearSelection();
  }
  return result;
}
