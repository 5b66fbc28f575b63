// The line the editor puts at the top of the text files it writes (symbol
// library entries, user part files, the source comment of a subcircuit
// netlist), saying which editor version wrote them and when.
#pragma once

#include <cstddef>

// Writes "Quorvane Schematic Editor %s  %s" with the version text and
// today's local date as "%d-%b-%Y" (English month names whatever the
// user's locale) into buffer of size characters.
void FormatHeaderLine(char* buffer, std::size_t size);
