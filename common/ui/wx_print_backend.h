// The printer over wxWidgets: the print dialog as part of the job through
// wxPrinter (the toolkit's print dialog only prints from inside its job),
// the printer set-up dialog, and the print set-up kept between prints.
#pragma once

#include <wx/cmndata.h>

#include <memory>

#include "common/print_backend.h"

class wxPrintout;
class wxWindow;

namespace qv {

// Prints printout through wxPrinter on the printer of setup, with the
// toolkit's print dialog first when prompt is set. After a print the
// printer and its paper chosen (for a file, its name too) are kept in setup
// for the next one. A failure is left to the caller to report, once.
PrintResult PrintWithToolkit(wxWindow* owner, wxPrintDialogData& setup, wxPrintout& printout, bool prompt = true);

class WxPrintBackend : public PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override;
  PrintDialogAnswer RunPrinterSetup(void* owner, int orientation) override;
  PrintResult Print(void* owner, const PrintRequest& request, const PrintStartFunction& start,
                    const PrintPageFunction& page) override;

  // The print set-up kept for the run: the printer chosen last, its paper
  // and orientation.
  wxPrintDialogData& Setup() { return setup_; }

 private:
  wxPrintDialogData setup_;
};

// The wxPrinter backend made on first use: the toolkit's printing starts
// only when the program prints, not when its window opens.
class WxPrintOnDemand : public PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override { return Printer().ReadDefaultPrinter(orientation); }
  PrintDialogAnswer RunPrinterSetup(void* owner, int orientation) override {
    return Printer().RunPrinterSetup(owner, orientation);
  }
  PrintResult Print(void* owner, const PrintRequest& request, const PrintStartFunction& start,
                    const PrintPageFunction& page) override {
    return Printer().Print(owner, request, start, page);
  }

 private:
  WxPrintBackend& Printer() {
    if (!printer_) printer_ = std::make_unique<WxPrintBackend>();
    return *printer_;
  }
  std::unique_ptr<WxPrintBackend> printer_;
};

}  // namespace qv
