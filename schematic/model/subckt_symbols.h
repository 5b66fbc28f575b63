// Symbols of subcircuit blocks and hierarchy schematics.
#pragma once

class MenuState;

// Subcircuit > Symbol commands 286, 287, 288, 316.
void SubcktSymbolCommand(void* owner, MenuState& menu, int id);
// Makes the hierarchy schematic's symbol again when automatic symbols are on and its pins changed.
void UpdateAutoHierarchySymbol(void* owner);
