// #TABULATE statements: tables of the listing read as vectors.
#pragma once

namespace qv::viewer {

void ParseTabulateDirective(const char* line);
// Tabulates every queued name, then empties the list.
void RunTabulateStatements();
void ClearTabulateStatements();

}  // namespace qv::viewer
