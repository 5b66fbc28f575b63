// Printing the schematic.
#pragma once

// File > Print (105).
void PrintSchematic(void* owner);
// File > Printer Setup (106).
void PrinterSetupCommand(void* owner);
// Frees the printer settings kept between prints (at exit).
void FreePrinterSettings();
