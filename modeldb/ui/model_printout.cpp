/*
 * Prints a text as numbered pages with a fixed count of lines each. OnPreparePrinting works out
 * linesPerPage_ from the device, and the page count and each page's first line follow from it, so
 * it has to run before the other callbacks.
 */
#include "modeldb/ui/model_printout.h"

#include <algorithm>

#include "common/text_lines.h"

namespace qv::modeldb {

// Trailing empty lines are dropped so that they cannot add blank pages at the end.
ModelTextPrintout::ModelTextPrintout(const std::string& text, const wxString& title)
    : wxPrintout(title), lines_(qv::SplitLines(text)) {
  while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
}

// Falls back to the screen's resolution, then to 96, when the printer reports none. At 600 dots
// per inch the font is 600 * 10 / 72 = 83 pixels high and the margin 300.
void ModelTextPrintout::Measure(wxDC& dc, int* lineHeight, int* margin) {
  int ppiX = 0;
  int ppiY = 0;
  GetPPIPrinter(&ppiX, &ppiY);
  if (ppiY <= 0) GetPPIScreen(&ppiX, &ppiY);
  if (ppiY <= 0) ppiY = 96;
  // Ten points at the printer's resolution, whatever the DC's scaling.
  wxFont font(wxFontInfo(wxSize(0, std::max(6, ppiY * 10 / 72))).Family(wxFONTFAMILY_TELETYPE));
  dc.SetFont(font);
  *lineHeight = std::max(1, dc.GetCharHeight());
  *margin = ppiY / 2;
}

void ModelTextPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  int lineHeight = 1;
  int margin = 0;
  Measure(*dc, &lineHeight, &margin);
  int w = 0;
  int h = 0;
  dc->GetSize(&w, &h);
  linesPerPage_ = std::max(1, (h - 2 * margin) / lineHeight);
}

bool ModelTextPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || !HasPage(page)) return false;
  int lineHeight = 1;
  int margin = 0;
  Measure(*dc, &lineHeight, &margin);
  int w = 0;
  int h = 0;
  dc->GetSize(&w, &h);
  dc->SetTextForeground(*wxBLACK);
  dc->SetClippingRegion(margin, margin, std::max(1, w - 2 * margin), std::max(1, h - 2 * margin));
  // Pages count from 1: with 60 lines to a page, page 3 starts at index 120.
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(linesPerPage_);
  for (std::size_t i = first; i < lines_.size() && i < first + static_cast<std::size_t>(linesPerPage_); ++i)
    dc->DrawText(wxString::FromUTF8(lines_[i].c_str()), margin, margin + static_cast<int>(i - first) * lineHeight);
  dc->DestroyClippingRegion();
  return true;
}

bool ModelTextPrintout::HasPage(int page) {
  // Rounds up, so 125 lines at 60 a page give 184 / 60 = 3 pages; an empty text still has one.
  // GetPageInfo must use the same formula.
  const int pages = std::max<int>(1, (static_cast<int>(lines_.size()) + linesPerPage_ - 1) / linesPerPage_);
  return page >= 1 && page <= pages;
}

void ModelTextPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
  const int pages = std::max<int>(1, (static_cast<int>(lines_.size()) + linesPerPage_ - 1) / linesPerPage_);
  *minPage = 1;
  *maxPage = pages;
  *selFrom = 1;
  *selTo = pages;
}

}  // namespace qv::modeldb
