#include "schematic/model/page_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/pages.h"
#include "schematic/model/subckt_view.h"
#include "schematic/shell/selection.h"

namespace {

PageDialogRunner& Runner() {
  static PageDialogRunner runner;
  return runner;
}

}  // namespace

PageDialogModel::PageDialogModel() {
  // The page on show is preselected; Delete waits for the user's choice.
  gSelectedPage = gCurrentPage;
  stepEnabled_ = gPageCount >= 2;
}

std::vector<std::string> PageDialogModel::PageLines() const {
  std::vector<std::string> lines;
  char line[16];
  for (int i = 0; i < gPageCount && i < kMaxPages; ++i) {
    std::snprintf(line, sizeof line, "%3.3d", i + 1);
    lines.emplace_back(line);
  }
  return lines;
}

int PageDialogModel::Selected() const { return gSelectedPage; }

std::string PageDialogModel::EditText() const { return std::to_string(gSelectedPage + 1); }

std::string PageDialogModel::Description() const {
  if (gSelectedPage < 0 || gSelectedPage >= kMaxPages || !gPageInfo[gSelectedPage].name) return {};
  return gPageInfo[gSelectedPage].name;
}

void PageDialogModel::Selection(int page) {
  gSelectedPage = page;
  // Once a page that may go has been chosen, the button stays: pressing it
  // on the first page explains why that one cannot.
  if (gSelectedPage > 0 && gPageCount >= 2) deleteEnabled_ = true;
}

void PageDialogModel::SelectFromList(int index) {
  if (index >= 0 && index < gPageCount) Selection(index);
}

void PageDialogModel::EditFieldLeft(const std::string& text, bool modified) {
  if (!modified || text.empty()) return;
  int v = std::atoi(text.substr(0, 15).c_str());
  if (v >= 1 && v <= gPageCount) Selection(v - 1);
}

int PageDialogModel::PressNew() {
  gSelectedPage = gPageCount;
  return 1;
}

int PageDialogModel::PressDelete() {
  if (gSelectedPage == 0) {
    InfoBox("Cannot delete first page");
    return kPageDlgStayOpen;
  }
  return kPageDlgDeleteResult;
}

int PageDialogModel::PressPrevious() {
  if (gSelectedPage > 0) Selection(gSelectedPage - 1);
  return 1;
}

int PageDialogModel::PressNext() {
  if (gSelectedPage < gPageCount - 1) Selection(gSelectedPage + 1);
  return 1;
}

PageDialogRunner SetPageDialogRunner(PageDialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }

int PageSelectDialog(void* owner) {
  int result = -1;
  {
    PageDialogModel model;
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
  } else if (gSelectedPage == gPageCount) {
    NewPageCommand();
  } else if (gSelectedPage != gCurrentPage && gSelectedPage >= 0 && gSelectedPage < gPageCount) {
    ClearSelection();
    SavePageState(gCurrentPage);
    GoToPage(gSelectedPage);
    ClearSelection();
  }
  return result;
}
