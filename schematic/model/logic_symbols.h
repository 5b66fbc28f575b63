// Symbols of digital U elements: the 32 logic types, their size parameters
// with labels and defaults, and the generator that draws a symbol for the
// types that have a drawing of their own (gates, buffers and blocks). The
// library-only types come from Digital.sym in the symbols folder.
//
// A logic symbol's name is U and the type, followed by the parameters in
// parentheses when they differ from the defaults (UAND, UAND(3), URAM(8,4)).
#pragma once

#include "schematic/model/logic_symbol_params.h"
#include "schematic/model/symbol_records.h"

constexpr int kLogicTypeCount = 32;
// The types in list order: the index is the type number.
extern const char* const kLogicTypeNames[kLogicTypeCount];
// The type number of a name (exact, upper case); -1 when it is none.
int LogicTypeIndex(const char* name);

// No type, no parameters, empty names.
void ResetLogicSymbolParams(LogicSymbolParams* params);
// Fills the parameter count, defaults, values (set to the defaults) and
// labels from params->type; 1, or 0 with params unchanged for a type that is
// not in the list.
int LogicSymbolParamLabels(LogicSymbolParams* params);

// The number of select or address lines for n items: the smallest k with
// 2 to the power k at least n; 0 for n below 1.
int AddressLineCount(int n);

// A new symbol (free with SymbolFree) named params.symbolName, kind part,
// drawn by the type's generator from the parameter values as they are. Null
// when the type has no drawing, the pin count comes out 0 or below, the
// drawing would pass the command limit, or memory runs out.
SymbolRecord* GenerateLogicSymbol(const LogicSymbolParams& params);
// The divider: the symbol UDIVN of the symbols in use or the current library
// copied into symbol (initialised by the caller), named params.symbolName
// without a description. 0 after "U logic symbol DIVN not found".
int LoadLogicSymbol(const LogicSymbolParams& params, SymbolRecord* symbol);
