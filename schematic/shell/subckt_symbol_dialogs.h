// Project > Subcircuit > Symbol: the symbol of a subcircuit block made by
// the symbol generator from its pins (SUBCKT_SYMBOL_DLG with its pin set-up),
// or chosen from a library, and kept in step with the pins when the block
// is closed.
#pragma once

// Subcircuit > Symbol commands 286, 287, 288, 316; itemChecked: whether
// the command's item carries its mark now (the Auto Option switches the
// automatic symbol off when it does, else on).
void SubcktSymbolCommand(void* owner, bool itemChecked, int id);
// Generates the current subcircuit's symbol through the symbol dialog; 1
// when the subcircuit got a new symbol.
int MakeSubcktSymbol(void* owner);
// The current subcircuit takes an existing symbol the user picks; 1 when it
// did.
int ChangeSubcktSymbol(void* owner);
// The symbol editor on the symbol of the circuit the symbol commands work
// on (a subcircuit, or a hierarchy schematic's top level), with the texts of
// its kind; 1 when edited.
struct CircuitSymbolTexts {
  const char* notDefined;  // the circuit has no symbol
  const char* caption;     // of the symbol editor
  const char* pinsDiffer;  // the edited symbol's pins differ from the circuit's
};
int EditCircuitSymbol(void* owner, const CircuitSymbolTexts& texts);
// The symbol editor on the current subcircuit's own symbol; 1 when edited.
int EditSubcktSymbol(void* owner);
// Close's symbol update: made anew with automatic symbols, else chosen.
void UpdateSubcktSymbolOnClose(void* owner);
// The generator's pin definitions edited one by one; 0 at once when there
// are none, else 1 after OK.
int SubcktPinsDialog(void* owner);
