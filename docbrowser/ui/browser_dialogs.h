// The browser's small dialogs: New, Date and Time, Paragraph, Tabs and Page
// Margins. Each moves values between its controls and plain values; the
// rules live in the logic library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "docbrowser/browser_options.h"
#include "docbrowser/paragraph_fields.h"

class wxWindow;
class wxTextCtrl;

namespace qv::docbrowser {

// Control ids of the dialogs, as their resources have always numbered them.
enum BrowserDialogIds : int {
  kIdTypeList = 1018,
  kIdParaLeft = 1000,
  kIdParaRight = 1001,
  kIdParaFirst = 1002,
  kIdParaAlign = 111,
  kIdParaAlignLabel = 1017,
  kIdTabCombo = 1019,
  kIdTabSet = 1005,
  kIdTabClear = 1006,
  kIdTabClearAll = 1007,
  kIdMarginTop = 1016,
  kIdMarginRight = 1007,
  kIdMarginLeft = 1006,
  kIdMarginBottom = 1005,
};

// A measurement field: the value shown with two decimals, unset leaves it.
void PutMeasurement(wxTextCtrl* field, int twips);
// Reads a field; false (focus in the field) after the message of a bad or,
// when validated, out-of-range value. Empty fields give the unset value and
// fail only when validateUnset.
bool GetMeasurement(wxTextCtrl* field, int& twips, int minimum, int maximum, bool validateUnset);

// The New dialog's position, or nothing for Cancel.
std::optional<int> RunNewDocumentDialog(wxWindow* parent);
// The chosen date or time text, or nothing.
std::optional<std::string> RunDateTimeDialog(wxWindow* parent);
// The change to make, or nothing. wrapMode 0 disables the alignment.
std::optional<ParagraphSelection> RunParagraphDialog(wxWindow* parent, const ParagraphSelection& current,
                                                     int wrapMode);
// The tab stops to set, or nothing.
std::optional<std::vector<int>> RunTabStopsDialog(wxWindow* parent, const std::vector<int>& current);
// Margins in twips (left, top, right, bottom), or nothing.
std::optional<Rect32> RunPageMarginsDialog(wxWindow* parent, const Rect32& current);

}  // namespace qv::docbrowser
