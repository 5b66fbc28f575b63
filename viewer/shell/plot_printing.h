// Printing the plots on one page: File > Print, Printer Setup and Page
// Setup/Print Options. The plots are rendered onto the printer page by the
// same routine that draws the screen, inside the page margins, in the
// printer's colours (or black with dash patterns when monochrome). The
// printer itself is a qv::PrintBackend the main window installs.
#pragma once

namespace qv {
class PrintBackend;
}

namespace qv::viewer {

// Installs the printer (not owned; null: none). Returns the old one.
qv::PrintBackend* SetPlotPrintBackend(qv::PrintBackend* backend);

// The print job's name.
inline constexpr const char* kPlotPrintDocument = "Orlenta Plot";

// Left 5 %, right 2 %, top and bottom 5 %; no longer the user's.
void ResetPageMargins();
// Once: the default printer, with the paper orientation of the settings.
void InitPrinterDefaults();
// The orientation the printer dialog left; margins go back to the defaults
// when it changed.
void TakePrinterOrientation(int orientation);

// File > Print: the print dialog, then the page. 1 printed, 0 cancelled or
// failed ("Unable to start print job. Error=%d").
int PrintPlots(void* owner);
// File > Printer Setup.
void ShowPrinterSetup(void* owner);
// File > Page Setup/Print Options: true when OK took the values.
bool ShowPageSetupDialog();

}  // namespace qv::viewer
