// The printer over wxWidgets: the print dialog, the printer set-up dialog,
// the default printer of the print set-up, and the job through wxPrinter.
#pragma once

#include <wx/cmndata.h>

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

}  // namespace qv
