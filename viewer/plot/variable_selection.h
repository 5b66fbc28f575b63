// Picking variables: one X variable (SELONEVAR_DLG), or many variables
// sorted into target plots (SELVARIABLE_DLG: Add Traces, the probe, the
// charts and the exports). The dialogs' rules live in the two models below;
// the window side only shows them and calls their operations.
#pragma once

#include <string>
#include <vector>

#include "viewer/plot/variable_lists.h"

namespace qv::viewer {

struct DataVector;

inline constexpr int kOneVariableLimit = 100;
inline constexpr int kPlotVariablesLimit = 16000;

class OneVariableDialog {
 public:
  std::string title;
  int circuit = kCircuitAll;  // combo 103: "All", "Top level", "Subckts"
  int type = kTypeAny;        // combo 105
  int runCase = 0;            // combo 104: 0 "All", 1 "Nominal"
  bool circuitEnabled = false;
  bool caseEnabled = false;
  bool nominalOnly = false;   // more than 100 runs: "Nominal" alone
  std::vector<VariableEntry> list;
  int selected = -1;
  std::string expression;

  // A changed combo: the list is built anew.
  void FilterChanged();
  std::vector<std::string> CircuitTexts() const;
  std::vector<std::string> CaseTexts() const;
};

class PlotVariablesDialog {
 public:
  std::string title;
  int circuit = kCircuitTopLevel;  // radios 1009..1011
  int type = kTypeAny;             // combo 105
  int runCase = 0;                 // combo 106: 0 "All", n "Run# n"
  int highestRun = 0;
  bool subcircuits = false;
  int target = 0;  // radios 110 "Auto", 111..118 plots 1..8
  std::string expression;
  std::vector<VariableEntry> list;
  std::vector<bool> listSelected;    // list 101
  std::vector<bool> targetSelected;  // list 102 of the target

  void FilterChanged();
  void SetTarget(int newTarget);
  std::vector<std::string> ListTexts() const;      // "+" for entries already picked
  std::vector<std::string> SelectedTexts() const;  // "*" after entries of all runs
  std::vector<std::string> CaseTexts() const;
  bool ClearEnabled() const;
  bool AllCasesEnabled() const { return highestRun > 1; }
  // Add (button 109, a double click, OK) or All Cases: the number of
  // entries added. fromOk keeps "Nothing to add" quiet.
  int Add(bool allCases, bool fromOk);
  // Clear (108).
  void Clear();
};

// The X variable dialog: the vector chosen, or null.
DataVector* SelectOneVariable(const std::string& title);
// The variables dialog: the number of traces added; initialTarget 0 Auto,
// k plot k.
int SelectPlotVariables(const std::string& title, int initialTarget);

// The real vector of one part of a complex vector (made once, then found).
DataVector* ComplexPartVector(DataVector* complexVector, int part);

}  // namespace qv::viewer
