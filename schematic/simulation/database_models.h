// Models of the model library database written into the netlist as their
// own SPICE text, for the engines that cannot read the database themselves.
// The text itself comes from the database module shared with the model
// database browser (modeldb/database_model_text.h).
#pragma once

#include <cstdio>

// Finds the model by library and name (modelPosition is a hint, -1 none) in
// the database and writes its text into out; a protected model is written as
// a banner unless fullText is set. 1 written, 0 not found, -1 empty name or
// database unreadable, -2 library not in the main index, -3 text failed, -4
// unsupported index version. databaseFolder: the database's folder; an empty
// one, or a folder without a main index (the program folder of a build that
// keeps its database elsewhere), stands for the suite's database.
int IncludeDatabaseModel(const char* databaseFolder, const char* letter, const char* modelName,
                         const char* libraryFile, int modelPosition, std::FILE* out, int fullText);
