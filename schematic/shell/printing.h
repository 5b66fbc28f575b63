// Printing the schematic: File > Print and File > Printer Setup.
//
// Each page is painted in printer mode at the Fit Page zoom, so the whole
// sheet fills the printable area, black on white. The paper's orientation
// follows the sheet's shape unless the user or the settings chose one. The
// printer itself (its dialogs, the default printer, the job) is the
// program's PrintBackend; the logic decides what is printed.
#pragma once

#include <string>

#include "common/print_backend.h"

using qv::PrintBackend;
using qv::PrintDialogAnswer;
using qv::PrintPageFunction;
using qv::PrintRequest;
using qv::PrintResult;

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
