/*
 * Holds an empty command: it ignores its argument and returns.
 */
#include "schematic/drawing/symbol_utility_dialogs.h"

void SymbolUtilitiesDialog(void*) {}
