#include "schematic/shell/printing.h"

void PrintSchematic(void*) {}
void PrinterSetupCommand(void*) {}
void FreePrinterSettings() {}
