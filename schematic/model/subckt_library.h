// Subcircuit definitions inside model library files: finding a ".SUBCKT"
// block by name and taking it out again before a new one is appended.
//
// Libraries come from many hands: ".subckt" in any case, indented, with
// "+" continuation lines. Only the definition line's first word after
// ".SUBCKT" names a block.
#pragma once

#include <string>

// The line number (from 1) of the first ".SUBCKT" line of that name (case
// ignored) in the file; 0 when there is none or the file cannot be read.
int FindSubcktInLibrary(const char* path, const char* name);

// Takes every definition of that name out of the library, together with the
// "*Source: Quorvane " comment the compiler writes in front of each.
// The new library is written to a temporary file of a unique name beside it
// and renamed over it, so a failure at any point leaves the library as it
// was. A definition ends at the ".ENDS" that closes it, past any definitions
// nested in it. Returns 0 when there was no such definition (nothing written), 2 when
// the last one removed ended the file, 3 when lines followed it, and -1
// after a warning when the library could not be rewritten or a definition
// has no ".ENDS" (the library is then left unchanged: the models after such a
// line are never lost).
int RemoveSubcktFromLibrary(const char* path, const char* name);

// True when a subcircuit name may become part of a file name: not empty, no
// folder separator and no "..". Names come from schematic files, so a file
// is named after one only when this holds.
bool IsPlainSubcktName(const std::string& name);
