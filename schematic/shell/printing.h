// Printing the schematic: File > Print and File > Printer Setup.
//
// Each page is painted in printer mode at the Fit Page zoom, so the whole
// sheet fills the printable area, black on white. The paper's orientation
// follows the sheet's shape unless the user or the settings chose one. The
// printer itself (its dialogs, the default printer, the job) is the
// program's PrintBackend; the logic decides what is printed.
#pragma once

#include <functional>
#include <string>

namespace qv {
class DrawTarget;
}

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
using PrintPageFunction = std::function<void(int index, qv::DrawTarget* dc, int width, int height)>;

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

// Installs the backend (not owned); null: the commands show the
// dialog-failed box.
PrintBackend* SetPrintBackend(PrintBackend* backend);

// The print job's document name.
constexpr const char* kPrintDocumentName = "Quorvane Schematic";

// File > Print (105).
void PrintSchematic(void* owner);
// File > Printer Setup (106).
void PrinterSetupCommand(void* owner);
// One page into the printer's drawing area at the Fit Page zoom.
void PrintPage(qv::DrawTarget* dc, int left, int top, int right, int bottom);
// The orientation a sheet asks for: 1 portrait for sizes AP and BP, else 2.
int SheetOrientation();
// Frees the printer settings kept between prints (at exit).
void FreePrinterSettings();
