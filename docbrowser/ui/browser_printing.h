// Printing, print preview and page setup of the browser's view. Margins are
// kept in twips, as the options store them.
#pragma once

#include <memory>

#include <wx/cmndata.h>
#include <wx/string.h>

#include "docbrowser/browser_options.h"

class wxWindow;
class wxPrintout;

namespace qv::docbrowser {

class BrowserView;

class BrowserPrinting {
 public:
  BrowserPrinting();

  wxPrintData& printData() { return printData_; }
  // Prints the view; prompt false prints to the chosen printer at once
  // (the dialog still asks when no printer was chosen yet).
  bool Print(wxWindow* parent, BrowserView& view, const Rect32& margins, const wxString& title, bool prompt);
  void Preview(wxWindow* parent, BrowserView& view, const Rect32& margins, const wxString& title);
  // The page setup dialog with margins; true on OK with margins changed.
  // When the toolkit's dialog cannot run, the browser's own margins dialog
  // takes its place.
  bool PageSetup(wxWindow* parent, Rect32& margins);

  // A printout of what the view shows (tests print into a bitmap with it).
  std::unique_ptr<wxPrintout> MakePrintout(BrowserView& view, const Rect32& margins, const wxString& title);

 private:
  wxPrintData printData_;
};

}  // namespace qv::docbrowser
