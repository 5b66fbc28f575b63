/*
 * Copies the browser options into the values the Options sheet edits and writes them back on OK.
 * Both directions walk the pages from kPageText on and use DocTypeOfPage to find each page's
 * DocTypeOptions, so a new page needs a case there as well as a title. The unit and wordSel stand
 * outside the pages and are copied on their own.
 */
#include "docbrowser/options_sheet_model.h"

#include "docbrowser/doc_types.h"

namespace qv::docbrowser {
namespace {

constexpr const char* kPageTitles[kPageCount] = {"Units", "Text", "Rich Text", "Word 6", "Write", "Embedded"};

}  // namespace

int DocTypeOfPage(int page) {
  switch (page) {
    case kPageText: return kDocTypeText;
    case kPageRichText: return kDocTypeRtf;
    case kPageWord6: return kDocTypeWord6Original;
    case kPageWrite: return kDocTypeWrite;
    case kPageEmbedded: return kDocTypeEmbedded;
    default: return kDocTypeNone;
  }
}

int StartPageFor(int optionsType) {
  switch (optionsType) {
    case kDocTypeText: return kPageText;
    case kDocTypeRtf: return kPageRichText;
    case kDocTypeWrite: return kPageWrite;
    case kDocTypeEmbedded: return kPageEmbedded;
    // Types without a case of their own open on the Word 6 page.
    default: return kPageWord6;
  }
}

OptionsSheetModel OptionsSheetFrom(const BrowserOptions& options) {
  OptionsSheetModel m;
  m.units = options.units;
  m.wordSel = options.wordSel != 0;
  // DocTypeOptionsFor gives a writable reference, as ApplyOptionsSheet needs, so the const options
  // are read through a copy.
  BrowserOptions copy = options;
  for (int page = kPageText; page < kPageCount; ++page) {
    DocTypePageValues& v = m.pages[page];
    v.title = kPageTitles[page];
    const DocTypeOptions& o = DocTypeOptionsFor(copy, DocTypeOfPage(page));
    v.wrap = o.wrap;
    auto shown = [&](int bar) {
      // The Embedded page has one box per bar for two layouts; it is ticked when either layout
      // shows the bar.
      if (page == kPageEmbedded && !o.auxiliary.empty()) {
        return BarShownInLayout(o.primary, bar) || BarShownInLayout(o.auxiliary, bar);
      }
      return BarShownInLayout(o.primary, bar);
    };
    v.toolbar = shown(kToolBarId);
    v.formatBar = shown(kFormatBarId);
    v.ruler = shown(kRulerBarId);
    v.statusBar = shown(kStatusBarId);
    v.statusBarShown = page != kPageEmbedded;
  }
  return m;
}

void ApplyOptionsSheet(const OptionsSheetModel& m, BrowserOptions& options) {
  options.units = m.units;
  options.wordSel = m.wordSel ? 1 : 0;
  for (int page = kPageText; page < kPageCount; ++page) {
    const DocTypePageValues& v = m.pages[page];
    DocTypeOptions& o = DocTypeOptionsFor(options, DocTypeOfPage(page));
    o.wrap = v.wrap;
    for (BarLayout* layout : {&o.primary, &o.auxiliary}) {
      SetBarShownInLayout(*layout, kToolBarId, v.toolbar);
      SetBarShownInLayout(*layout, kFormatBarId, v.formatBar);
      SetBarShownInLayout(*layout, kRulerBarId, v.ruler);
      // The Embedded page's hidden box must not decide anything, so its layouts keep their
      // status-bar setting.
      if (v.statusBarShown) SetBarShownInLayout(*layout, kStatusBarId, v.statusBar);
    }
  }
}

}  // namespace qv::docbrowser
