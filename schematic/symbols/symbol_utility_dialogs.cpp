#include "schematic/symbols/symbol_utility_dialogs.h"

void SymbolUtilitiesDialog(void*) {}
