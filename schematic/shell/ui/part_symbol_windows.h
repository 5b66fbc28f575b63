// The windows of the part-like symbol dialogs (I/O pin, power rail,
// ammeter, node label pin): name fields that take no more than the
// schematic file keeps, a row of radio buttons, and the logic's check
// before OK closes them.
#pragma once

// Installs them as the placement tool's dialogs.
void InstallPartSymbolWindows();
