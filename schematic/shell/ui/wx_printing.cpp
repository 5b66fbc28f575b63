#include "schematic/shell/ui/wx_printing.h"

#include <wx/dcprint.h>

std::unique_ptr<wxDC> GetDefaultPrinterDC() {
  const wxPrintData& data = ProgramPrintBackend().Setup().GetPrintData();
  if (!data.IsOk()) return nullptr;
  auto dc = std::make_unique<wxPrinterDC>(data);
  if (!dc->IsOk()) return nullptr;
  return dc;
}

WxPrintBackend& ProgramPrintBackend() {
  static WxPrintBackend backend;
  return backend;
}

void InstallPrintBackend() { SetPrintBackend(&ProgramPrintBackend()); }
