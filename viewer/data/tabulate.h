// #TABULATE statements and the Tabulate command: every value a listing
// prints for a name (NAME = value, once per run) collected into one vector
// of the listing tables, with the run number or another tabulated name as X.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qv::viewer {

struct DataVector;

constexpr std::size_t kTabulateNameChars = 63;

struct TabulateStatement {
  std::string name;
  std::string xName;  // empty: the run number
};

struct TabulateState {
  std::vector<TabulateStatement> statements;
  // Several names with the same X name share one X vector.
  std::string lastXName;
  DataVector* lastXVector = nullptr;
  // The name the Tabulate command asked for last.
  std::string lastCommandName;
};

void ParseTabulateDirective(const char* line);
// Tabulates every queued name, then empties the list.
void RunTabulateStatements();
void ClearTabulateStatements();
// The new vector's point count, 0 when nothing was found.
int TabulateVariable(const std::string& name, const std::string& xName);
// Reads the listing from its start; the new vector or null.
DataVector* TabulateFromListing(std::FILE* listing, DataVector* xVector, const std::string& name, bool skipRepeats);

}  // namespace qv::viewer
