// Printing the shown model's text: the lines in a fixed-pitch font, as many
// to a page as fit inside a margin of half an inch, a line that is too long
// cut at the page's edge.
#pragma once

#include <string>
#include <vector>

#include <wx/print.h>

namespace qv::modeldb {

class ModelTextPrintout : public wxPrintout {
 public:
  // text: CR LF or LF lines; title: the print job's name.
  ModelTextPrintout(const std::string& text, const wxString& title);

  void OnPreparePrinting() override;
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
  int LinesPerPage() const { return linesPerPage_; }

 private:
  // The font, the line height and the margins for the DC's resolution.
  void Measure(wxDC& dc, int* lineHeight, int* margin);

  std::vector<std::string> lines_;
  int linesPerPage_ = 1;
};

}  // namespace qv::modeldb
