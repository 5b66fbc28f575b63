// Printing a document window's text, page by page, in its font and colours.
#pragma once

#include <wx/print.h>

#include <vector>

class wxStyledTextCtrl;

namespace qv::texteditor {

class CSampleView;

class TextPrintout : public wxPrintout {
 public:
  TextPrintout(wxStyledTextCtrl* text, const wxString& title);

  void OnPreparePrinting() override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

 private:
  // The page and printable rectangles in device units, with the DC scaled
  // so the text has its screen size on paper.
  bool PrepareDc(wxRect& printRect, wxRect& pageRect);

  wxStyledTextCtrl* text_;
  std::vector<int> pageStarts_;  // text position of each page's first character
};

// Print (with or without the print dialog) and Print Preview of a window.
void PrintView(CSampleView& view, bool prompt);
void PreviewView(CSampleView& view);

}  // namespace qv::texteditor
