// The printer of File > Print and File > Printer Setup over wxWidgets: the
// print dialog, the default printer of the print set-up, and the job
// through wxPrinter.
#pragma once

#include <memory>

#include <wx/cmndata.h>
#include <wx/dc.h>

#include "schematic/shell/printing.h"

class WxPrintBackend : public PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override;
  PrintDialogAnswer RunPrintDialog(void* owner, const PrintDialogRequest& request) override;
  int PrintJob(void* owner, const std::string& documentName, int pageCount, const PrintPageFunction& page) override;

  // The print set-up kept for the run: the printer chosen last, its paper
  // and orientation. A file name in it (print mode file) sends jobs there.
  wxPrintDialogData& Setup() { return setup_; }

 private:
  wxPrintDialogData setup_;
};

// A device context for the default printer of the print set-up; null when
// there is none.
std::unique_ptr<wxDC> GetDefaultPrinterDC();

// Makes the print commands use the program's WxPrintBackend.
void InstallPrintBackend();
WxPrintBackend& ProgramPrintBackend();
