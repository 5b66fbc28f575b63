// The symbol a user part is drawn with, and the symbol a part placed from a
// user part file gets.
#pragma once

#include "schematic/model/user_part_file.h"

// Fills symbol (initialised by the caller) with the part's symbol: from the
// symbol file the part names (which then is the current symbol library),
// else the embedded symbol, else the default library's symbol of that name.
// An empty model name becomes the symbol's value, else the file title of the
// part's path; the symbol's value then becomes the model name. False after
// an information box naming the part file.
bool LoadUserPartSymbol(UserPart* part, SymbolRecord* symbol);

// LoadUserPartSymbol, then the model statement parts of this symbol need:
// the part's model file (.LIB or .INC as the part links it), else, when the
// part carries model text, the part file itself as an include; the part's
// SPICE device letter replaces the symbol's.
bool MakeUserPartSymbol(UserPart* part, SymbolRecord* symbol);
