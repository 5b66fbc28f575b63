#include "schematic/model/subckt_symbols.h"

#include "schematic/shell/menu_state.h"

void SubcktSymbolCommand(void*, MenuState&, int) {}
void UpdateAutoHierarchySymbol(void*) {}
