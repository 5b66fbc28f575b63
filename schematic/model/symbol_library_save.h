// Saving a symbol into a library file, and the model library statement a
// library carries.
//
// A library is never rewritten in place: the new text goes to a unique
// temporary file in the library's folder that is then renamed over it, so a
// failed save leaves the library as it was. An index file beside a library
// the editor changed is rebuilt at once.
#pragma once

#include "schematic/model/symbol_records.h"

// Appends the symbol or, after asking, replaces its entry. 0 when nothing
// was saved, 1 when saved, 2 when saved into the current library, which was
// then opened again.
int SaveSymbolToLibrary(const char* path, const SymbolRecord* symbol, const char* description);
// Rewrites the library with the new entry in place of the one whose header
// is line lineNumber (counted as FindSymbolLine counts). 2 when done, 1 when
// the old entry had no ".END" line, 0 on failure (library unchanged).
int ReplaceSymbolInLibrary(const char* path, const SymbolRecord* symbol, const char* description, int lineNumber);

// The file name of the first ".LIB" line (outSize characters); 1 when found.
int GetLibraryStatement(const char* path, char* out, int outSize);
// The same for the first ".LIB" (1) or ".INC" (2) line; 0 when none.
int GetModelStatement(const char* path, char* out, int outSize);
// Makes the library name exactly modelLibrary as its model library; 1 when
// it refers to it afterwards.
int AppendLibraryStatement(const char* path, const char* modelLibrary);
// Removes every ".LIB" line; 1 when lines were removed.
int RemoveLibraryStatements(const char* path);
// The file name a ".LIB" (or ".INC") line names: its second blank-separated
// token, double quotes grouping blanks; 0 when the line has none.
int LibraryLineFileName(const char* line, char* out, int outSize);
