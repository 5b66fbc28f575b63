// The Options sheet: a units page and one page per document type with its
// word-wrap mode and the bars it shows.
#pragma once

#include <array>
#include <string>

#include "docbrowser/browser_options.h"

namespace qv::docbrowser {

// Pages after the units page, in the sheet's order.
enum OptionsPage : int { kPageUnits = 0, kPageText, kPageRichText, kPageWord6, kPageWrite, kPageEmbedded, kPageCount };

struct DocTypePageValues {
  std::string title;
  int wrap = kWrapNone;
  bool toolbar = true, formatBar = true, ruler = true, statusBar = true;
  bool statusBarShown = true;  // the Embedded page hides its status-bar box
};

struct OptionsSheetModel {
  int units = 1;
  bool wordSel = true;
  std::array<DocTypePageValues, kPageCount> pages;  // [kPageUnits] unused
};

// The document type each page edits.
int DocTypeOfPage(int page);
// The page the sheet opens on for a document of the options type.
int StartPageFor(int optionsType);

OptionsSheetModel OptionsSheetFrom(const BrowserOptions& options);
// OK: the pages' values become the options.
void ApplyOptionsSheet(const OptionsSheetModel& model, BrowserOptions& options);

}  // namespace qv::docbrowser
