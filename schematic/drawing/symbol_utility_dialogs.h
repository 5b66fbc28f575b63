// Tools > Symbol Utilities.
#pragma once

// The symbol utilities dialog (254).
void SymbolUtilitiesDialog(void* owner);
