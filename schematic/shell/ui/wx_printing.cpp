/*
 * Keeps a single print backend, built on first use, and registers it.
 */
#include "schematic/shell/ui/wx_printing.h"

#include <wx/dcprint.h>

WxPrintBackend& ProgramPrintBackend() {
  static WxPrintBackend backend;
  return backend;
}

void InstallPrintBackend() { SetPrintBackend(&ProgramPrintBackend()); }
