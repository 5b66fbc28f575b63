// The printer of File > Print and File > Printer Setup over wxWidgets: the
// print dialog, the default printer of the print set-up, and the job
// through wxPrinter.
#pragma once

#include <memory>

#include <wx/dc.h>

#include "common/ui/wx_print_backend.h"
#include "schematic/shell/printing.h"

using qv::WxPrintBackend;

// Makes the print commands use the program's WxPrintBackend.
void InstallPrintBackend();
WxPrintBackend& ProgramPrintBackend();
