// The printer as the programs' print commands reach it: the default
// printer, the print and printer set-up dialogs, and the job, whose pages
// the program paints onto the printer page. Programs install the wxPrinter
// one (common/ui/wx_print_backend.h); tests a recording one.
#pragma once

#include <functional>
#include <string>

namespace qv {

class DrawTarget;

// What the print dialog is asked to show.
struct PrintDialogRequest {
  bool setup = false;                                      // Printer Setup: printer and paper only
  bool pageRange = false;                                  // the pages can be chosen (two or more pages)
  int fromPage = 1, toPage = 1, minPage = 1, maxPage = 1;  // counted from 1
  int orientation = 0;                                     // preset: 1 portrait, 2 landscape; 0 leaves the printer's
};

// What it answered.
struct PrintDialogAnswer {
  bool ok = false;
  bool pagesChosen = false;  // a range of pages rather than all
  int fromPage = 1, toPage = 1;
  int orientation = 0;  // the printer's orientation now: 1 portrait, 2 landscape
};

// Paints one page of the job (index counted from 0) onto the printer page,
// a drawing area width x height device units.
using PrintPageFunction = std::function<void(int index, DrawTarget* dc, int width, int height)>;

class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  // The default printer's settings taken without showing anything; false
  // when there is no printer. Later dialogs start from what it gives.
  virtual bool ReadDefaultPrinter(int* orientation) = 0;
  virtual PrintDialogAnswer RunPrintDialog(void* owner, const PrintDialogRequest& request) = 0;
  // Prints pageCount pages as one job named documentName on the printer the
  // last dialog chose: 1 when printed, 0 when the user stopped it, a
  // negative error code when the job could not start.
  virtual int PrintJob(void* owner, const std::string& documentName, int pageCount, const PrintPageFunction& page) = 0;
};

}  // namespace qv
