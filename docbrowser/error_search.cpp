/*
 * Steps through the error and warning lines of a listing by moving the view's selection from
 * marker to marker. The selection itself is the search position; the object keeps only one flag
 * per marker, which tells whether the next search goes on or restarts at the top.
 */
#include "docbrowser/error_search.h"

#include <cstring>

#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

const char* const kErrorMarker = "*ERROR*: ";
const char* const kWarningMarker = "WARNING: ";
const char* const kMsgNoMoreErrors = "No more error messages found";
const char* const kMsgNoMoreWarnings = "No more warning messages found";

bool MessageSearch::FindNext(SearchView& view, const char* marker, bool& flag, const char* missText) {
  // A miss clears the flag, so the next press after the message starts again from the top.
  if (!flag) view.SetSelection(0, 0);
  long start = view.SelectionStart();
  long end = view.SelectionEnd();
  // From one past the start of a selection, so the selected hit is passed.
  long from = start != end ? start + 1 : start;
  long hit = view.FindForward(marker, from);
  if (hit >= 0) {
    // A hit at 100 selects 100 to 109, and the next search starts at 101.
    view.SetSelection(hit, hit + static_cast<long>(std::strlen(marker)));
    flag = true;
    return true;
  }
  BrowserMessage(missText);
  flag = false;
  return false;
}

bool MessageSearch::FindNextError(SearchView& view) {
  return FindNext(view, kErrorMarker, errorFlag_, kMsgNoMoreErrors);
}

bool MessageSearch::FindNextWarning(SearchView& view) {
  return FindNext(view, kWarningMarker, warningFlag_, kMsgNoMoreWarnings);
}

bool MessageSearch::SelectFirstError(SearchView& view) {
  long hit = view.FindForward(kErrorMarker, view.SelectionStart());
  if (hit < 0) return false;
  view.SetSelection(hit, hit + static_cast<long>(std::strlen(kErrorMarker)));
  // Set so that the next F9 goes on from this hit instead of returning to the top.
  errorFlag_ = true;
  return true;
}

}  // namespace qv::docbrowser
