#include "schematic/model/subckt_symbols.h"


void SubcktSymbolCommand(void*, MenuState&, int) {}
void UpdateAutoHierarchySymbol(void*) {}
