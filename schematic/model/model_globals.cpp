/*
 * Puts page, title block, zoom and scroll state back to start values by plain assignment, after
 * the current page's lists are cleared.
 */
#include "schematic/model/model_globals.h"

#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"

#include <cstring>

void ResetModelGlobals() {
  ClearCurrentPageLists();
  Doc().gSubcktPinsChanged = 0;
  Doc().gSubcktOpen = 0;
  for (PageEntry& entry : Doc().gPageTable) entry = PageEntry{};
  // An empty document still has one page, number 0, which is both current and selected.
  Doc().gPageCount = 1;
  Doc().gCurrentPage = 0;
  for (PageInfo& info : Doc().gPageInfo) info = PageInfo{};
  Doc().gSelectedPage = 0;
  View().gNodeNumbersShown = 0;
  Doc().gModifiedCount = 0;
  Doc().gTitleBlock = TitleBlock{};
  Doc().gTitleStampCount = 0;
  View().gZoomPercent = 0;
  View().gScrollTarget = {};
  View().gCursorPending = 0;
  View().gScrollPending = 0;
}
