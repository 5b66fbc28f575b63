// The printer over wxWidgets: the print dialog, the printer set-up dialog,
// the default printer of the print set-up, and the job through wxPrinter.
#pragma once

#include <wx/cmndata.h>

#include <memory>

#include "common/print_backend.h"

namespace qv {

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

// The wxPrinter backend made on first use: the toolkit's printing starts
// only when the program prints, not when its window opens.
class WxPrintOnDemand : public PrintBackend {
 public:
  bool ReadDefaultPrinter(int* orientation) override { return Printer().ReadDefaultPrinter(orientation); }
  PrintDialogAnswer RunPrintDialog(void* owner, const PrintDialogRequest& request) override {
    return Printer().RunPrintDialog(owner, request);
  }
  int PrintJob(void* owner, const std::string& documentName, int pageCount, const PrintPageFunction& page) override {
    return Printer().PrintJob(owner, documentName, pageCount, page);
  }

 private:
  WxPrintBackend& Printer() {
    if (!printer_) printer_ = std::make_unique<WxPrintBackend>();
    return *printer_;
  }
  std::unique_ptr<WxPrintBackend> printer_;
};

}  // namespace qv
