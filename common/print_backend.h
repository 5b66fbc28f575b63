// The printer as the programs' print commands reach it: the default
// printer, the printer set-up dialog, and the job, whose print dialog is
// part of it (the toolkit's print dialog runs inside its print job) and
// whose pages the program paints onto the printer page. Programs install
// the wxPrinter one (common/ui/wx_print_backend.h); tests a recording one.
#pragma once

#include <functional>
#include <string>

namespace qv {

class DrawTarget;

// What the print dialog of a job is asked to show, and the job.
struct PrintRequest {
  std::string documentName;
  int pageCount = 1;             // the pages of the document, counted from 1
  bool pageRange = false;        // the pages can be chosen (two or more pages)
  int fromPage = 1, toPage = 1;  // the range proposed
  int orientation = 0;           // preset: 1 portrait, 2 landscape; 0 leaves the printer's
};

// What the dialog answered.
struct PrintDialogAnswer {
  bool ok = false;
  bool pagesChosen = false;  // a range of pages rather than all
  int fromPage = 1, toPage = 1;
  int orientation = 0;  // the paper's orientation now: 1 portrait, 2 landscape
};

// Runs once the user has answered the print dialog with Print, before the
// first page.
using PrintStartFunction = std::function<void(const PrintDialogAnswer& answer)>;
// Paints one page of the job (the document's page index, counted from 0)
// onto the printer page: the whole paper, width x height device units from
// its top-left corner (the program keeps its own margins).
using PrintPageFunction = std::function<void(int index, DrawTarget* dc, int width, int height)>;

// What became of a print.
enum PrintResult { kPrintFailed = -1, kPrintCancelled = 0, kPrinted = 1 };

class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  // The default printer's settings taken without showing anything; false
  // when there is no printer. Later dialogs start from what it gives.
  virtual bool ReadDefaultPrinter(int* orientation) = 0;
  // Printer Setup: the printer and its paper. answer.ok after OK.
  virtual PrintDialogAnswer RunPrinterSetup(void* owner, int orientation) = 0;
  // The print dialog, then the pages the user chose there as one job on the
  // printer chosen, which stays chosen for the next print.
  virtual PrintResult Print(void* owner, const PrintRequest& request, const PrintStartFunction& start,
                            const PrintPageFunction& page) = 0;
};

}  // namespace qv
