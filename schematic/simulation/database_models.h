// Models of the model library database written into the netlist as their
// own SPICE text, for the engines that cannot read the database themselves.
#pragma once

#include <cstdio>

// Finds the model by library and name (modelPosition is a hint, -1 none) in
// the database of databaseFolder and writes its text into out; a protected
// model is written as a banner unless fullText is set. 1 written, 0 not
// found, -1 empty name or database unreadable, -2 library not in the main
// index, -3 text failed, -4 unsupported index version.
int IncludeDatabaseModel(const char* databaseFolder, const char* letter, const char* modelName,
                         const char* libraryFile, int modelPosition, std::FILE* out, int fullText);
