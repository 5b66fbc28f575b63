// Symbols of subcircuit blocks: the symbol generator's settings prepared
// from a subcircuit's pins, the made symbol handed to the circuit and to
// the parts that show it, the default box symbols, and the symbol removed
// again.
//
// The dialogs that show the settings and choose symbols are the shell's;
// these functions hold the rules, working on gCurrentCircuit and the
// generator's current settings (Session().gGenSettings).
#pragma once

struct SubcktRecord;
struct SymbolRecord;

// The generator's pin definitions from the current circuit's pins, in pin
// order: the pin part's value as name, standard type, outputs ("PINOUT...",
// "PINR...") on the right and the others on the left, positions counted on
// each side; shape 9 keeps the sides the shape placed.
void DerivePinDefinitions();
// 1 when a definition's name no longer is its pin's value (case ignored),
// a pin is inverted, or (except for shape 9) an output sits on the left.
int PinDefinitionsDiffer();
// True for an I/O pin part that is an output of its circuit.
bool IsOutputPin(const SymbolRecord* pinSymbol);

// Prepares the generator's settings for making the current subcircuit's
// symbol: "X" and the name, its pins, the shape and set-up the circuit's
// symbol was last made with when the pins still match. previewOut gets the
// symbol to show first (the circuit's, or one built anew when the pins were
// derived again; the caller frees it only when ownsPreview is set). 0 when
// the pin definitions could not be allocated (the settings are cleared).
int PrepareSubcktSymbolSettings(SymbolRecord** previewOut, bool* ownsPreview);
// After the symbol dialog's OK: the name in upper case and beginning with
// "X" (told when it did not).
void FixSubcktSymbolName();
// Builds the symbol from the generator's settings, enters it into the
// symbols-in-use table and makes it the current subcircuit's symbol (which
// keeps a copy of the settings); the parts showing the old symbol move to
// it when replaceInstances says so. The symbol, or null when none could be
// built (nothing changed).
SymbolRecord* ApplyMadeSubcktSymbol(bool (*replaceInstances)(const SymbolRecord* oldSymbol));

// The current subcircuit takes symbol (already in the symbols-in-use table)
// in place of its own; the parts showing the old symbol on every page move
// to it.
void ReplaceSubcktSymbol(SymbolRecord* symbol);

// Subcircuit > Symbol > Delete. A symbol that parts still show is never
// removed (they would be left without a drawing): the user is told and 0
// returned. 1 when the circuit's symbol was removed.
int DeleteSubcktSymbol();

// The box symbol of the suite's library (SuiteBoxSymbolLibrary) that fits
// the current circuit's pin count: X<n>pinX2 up to 16 pins, X<n>pin up to
// 36. Its pins are named after the circuit's pins (cut to 7 characters). The
// current symbol library is the same afterwards. 1 when symbol (initialised
// by the caller) holds it.
int DefaultSubcktSymbol(SymbolRecord* symbol);
// The name of the default box symbol of n pins; empty above 36 pins.
const char* DefaultBoxSymbolName(int pins, char* buffer, int size);

// While one lives, the rules above (and the symbol dialogs over them) work
// on gCurrentCircuit, the top-level circuit of a hierarchy schematic (made
// current when none is), in place of an open subcircuit; a made symbol is
// added without a message and moves no placed part.
class HierarchySymbolScope {
 public:
  HierarchySymbolScope();
  ~HierarchySymbolScope();
  HierarchySymbolScope(const HierarchySymbolScope&) = delete;
  HierarchySymbolScope& operator=(const HierarchySymbolScope&) = delete;
};
bool HierarchySymbolMode();
// The hierarchy schematic's symbol generated from its top-level circuit's
// pins with the generator's defaults (the circuit made current, no dialog):
// the symbol, or null when none could be made.
SymbolRecord* MakeGeneratedHierarchySymbol();
// The circuit whose symbol the rules make: the open subcircuit, or the
// hierarchy schematic's circuit inside a HierarchySymbolScope; null when
// there is none.
SubcktRecord* SymbolCircuit();
