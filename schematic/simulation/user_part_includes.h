// Includes of user part files in the netlist.
//
// A user part file carries its symbol between "/*" and "*/", which the
// engines do not read as a comment, so a part whose model is the part file
// itself is netlisted with the file's model text written out in place of
// an include of the file.
#pragma once

#include <cstdio>

// Whether text names a user part file (extension .qvp in any case).
bool IsUserPartFileName(const char* text);
// Writes the include of a model file: the model text of a user part file,
// else ".INC" with the file (quoted when it holds a blank).
void WriteModelInclude(std::FILE* netlist, const char* text);
