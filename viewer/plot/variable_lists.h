// The variable lists of the selection dialogs: which vectors of the current
// analysis and data source are offered (filtered by circuit level, quantity
// type and run), how an entry is written, the variables the user picked for
// each target plot, and loading those as traces of every run.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

struct DataVector;

inline constexpr int kSelectionTargets = 9;  // "Auto", then plots 1..8
inline constexpr int kVariableEntryWidth = 64;
inline constexpr int kMaxExpressionHistory = 5;

enum CircuitFilter : int { kCircuitAll = 0, kCircuitTopLevel = 1, kCircuitSubcircuits = 2 };
enum TypeFilter : int { kTypeAny = 0, kTypeVoltage = 1, kTypeCurrent = 2, kTypeDigital = 3, kTypeOther = 4 };

struct VariableFilters {
  int circuit = kCircuitAll;
  int type = kTypeAny;
  int runCase = 0;  // 0 all runs, n run n only
  // Noted by the last count.
  int highestRun = 0;
  bool subcircuits = false;
};

struct VariableEntry {
  std::string text;  // at most 63 characters
  int state = 0;
  DataVector* vector = nullptr;
};

enum SelectedState : int { kSelectedRemove = -1, kSelectedOne = 1, kSelectedAllCases = 11 };

struct SelectedVariableNode {
  std::string text;
  std::string expression;  // the typed expression a vector was made from
  int state = kSelectedOne;
  int partPlusOne = 0;     // the complex part it was derived with, plus 1 (0 none)
  DataVector* vector = nullptr;
  DataVector* complexVector = nullptr;  // the vector it was derived from
};

void ClearSelectedVariables();
bool IsSelectedAnywhere(const DataVector* vector);

// The vector's kind is the current analysis (listing AC data also offers
// its NOISE and DISTORTION tables).
bool MatchesCurrentAnalysis(const DataVector* vector);
// "X1.N3" or "(X1.N3)" style names of nodes inside subcircuits.
bool IsSubcircuitVariable(const DataVector* vector);
bool VariableTypeFilter(const DataVector* vector, int type);
// Counts the vectors of the current data class the filters let through,
// noting the highest run and whether subcircuit variables exist.
int CountSelectableVariables();
// The entries the filters let through (at most count), sorted by text.
std::vector<VariableEntry> BuildSelectionList(int count);
// The name with "@run" or "@run-info name", shortened to fit width with ".."
// marking the cut.
std::string FormatVariableEntry(const DataVector* vector, bool leadingBlank, int width);

// Narrows the filters while more than limit variables pass: run 1 first
// (when there are runs), then the top level (when subcircuit variables
// exist), then voltages only. The count that passes in the end.
int NarrowVariableFilters(int limit);

// The expressions typed in the selection dialog, newest first (kept in the
// configuration between sessions).
const std::vector<std::string>& ExpressionHistory();
void AddExpressionToHistory(const std::string& expression);

// Makes traces of the picked variables, target by target; the number of
// traces added.
int LoadSelectedVariables();
// One trace of a vector in a plot (-1: placed by the layout); false when it
// cannot be loaded.
bool AddSelectedTrace(DataVector* vector, int plotIndex);

}  // namespace qv::viewer
