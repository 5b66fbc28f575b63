// The Options sheet: measurement units and word selection, then one page per
// document type with its word-wrap mode and bars.
#pragma once

#include "docbrowser/options_sheet_model.h"

class wxWindow;

namespace qv::docbrowser {

// Runs the sheet on the given start page; true on OK with the model updated.
bool RunOptionsSheet(wxWindow* parent, OptionsSheetModel& model, int startPage);

}  // namespace qv::docbrowser
