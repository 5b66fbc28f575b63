/*
 * Runs the two variable pickers, one for a single vector and one for the variables of each plot.
 * Each resets and narrows the shared filters, fills a dialog model, hands it to the current
 * SelectionUi and acts on what the user left in it. The models rebuild their list when a filter
 * changes, and their selection flags run parallel to that list. Complex vectors are replaced by
 * derived parts unless complex traces are switched on. Picks for plots gather in the shared
 * selection lists, which are emptied before the dialog and after loading.
 */
#include "viewer/plot/variable_selection.h"

#include <algorithm>

#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/complex_part_dialogs.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/selection_ui.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// The filters are shared state, so they must be set before counting, and the count must precede
// the list that it caps.
std::vector<VariableEntry> BuildWithFilters(int circuit, int type, int runCase) {
  Plots().gVariableFilters.circuit = circuit;
  Plots().gVariableFilters.type = type;
  Plots().gVariableFilters.runCase = runCase;
  const int count = CountSelectableVariables();
  return BuildSelectionList(count);
}

std::string EntryText(const DataVector* v) { return FormatVariableEntry(v, false, kVariableEntryWidth); }

// The expression inside braces, or the whole text.
std::string ExpressionOf(const std::string& text) {
  // "Sum {V(1)+V(2)}" yields "V(1)+V(2)". If the closing brace is missing, all text after the
  // opening one is taken.
  std::size_t open = text.find('{');
  if (open == std::string::npos) return text;
  std::size_t close = text.find('}', open + 1);
  return text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

DataVector* EvaluateForRun(const std::string& expression, int run) {
  const int kind = Data().gCurrentAnalysis < 0 ? 0 : Data().gCurrentAnalysis;
  // The context outlasts the call, so it is set back to run 0 afterwards and a later evaluation
  // does not inherit this run.
  SetExpressionContext(Data().gCurrentDataClass, kind, run);
  DataVector* v = EvaluateExpression(expression, Plots().gXVariable);
  SetExpressionContext(Data().gCurrentDataClass, kind, 0);
  return v;
}

bool ComplexNeedsParts(const DataVector* v) { return v && v->complexFlag && !Plots().gComplexTraces; }

}  // namespace

// Returns the part derived earlier if there is one, so that picking it again makes no duplicate. A
// match needs the same name, run and X vector. If no part name can be formed, the search is left
// out and the part is made directly.
DataVector* ComplexPartVector(DataVector* complexVector, int part) {
  if (!complexVector || part < 0) return nullptr;
  std::string name;
  if (MakeAcPartName(complexVector->name, part, &name)) {
    for (DataVector* v = Data().gDataClasses[complexVector->dataClass].first; v; v = v->next) {
      if (!v->complexFlag && v->run == complexVector->run && v->xVector == complexVector->xVector &&
          name == v->name)
        return v;
    }
  }
  DataVector* v = MakeAcPartVector(complexVector, nullptr, part, complexVector->dataClass);
  // The search above compares runs, so without this the new part might not be found next time.
  if (v) v->run = complexVector->run;
  return v;
}

// --- the X variable dialog -------------------------------------------------

void OneVariableDialog::FilterChanged() {
  // Here runCase is a row of CaseTexts, not a run number: 0 is all and 1 is nominal, which means
  // run 1. With nominalOnly the sole row is 0, so that flag has to be tested as well.
  const int runFilter = runCase > 0 || nominalOnly ? 1 : 0;
  list = BuildWithFilters(circuit, type, runFilter);
  // The old row number refers to the list just replaced.
  selected = -1;
}

// The order follows the CircuitFilter values, so a row number can serve as the filter.
std::vector<std::string> OneVariableDialog::CircuitTexts() const { return {"All", "Top level", "Subckts"}; }

std::vector<std::string> OneVariableDialog::CaseTexts() const {
  if (nominalOnly) return {"Nominal"};
  return {"All", "Nominal"};
}

DataVector* SelectOneVariable(const std::string& title) {
  // Starts from default filters, so nothing set by an earlier dialog carries over.
  Plots().gVariableFilters = VariableFilters{};
  const int count = NarrowVariableFilters(kOneVariableLimit);
  if (count <= 0) {
    InfoBox("No applicable data");
    return nullptr;
  }
  OneVariableDialog d;
  d.title = title;
  d.circuit = Plots().gVariableFilters.circuit;
  d.type = Plots().gVariableFilters.type;
  d.circuitEnabled = Plots().gVariableFilters.subcircuits;
  d.caseEnabled = Plots().gVariableFilters.highestRun >= 2;
  d.nominalOnly = Plots().gVariableFilters.highestRun > 100;
  if (d.nominalOnly) d.caseEnabled = false;
  d.runCase = Plots().gVariableFilters.runCase > 0 ? 1 : 0;
  d.list = BuildSelectionList(count);
  SelectionUi* ui = CurrentSelectionUi();
  if (!ui || !ui->RunOneVariable(d)) return nullptr;
  DataVector* chosen = nullptr;
  // A typed expression wins over a selected row. With neither, the variable chosen last time is
  // returned, which may be null.
  if (!d.expression.empty()) {
    chosen = EvaluateForRun(ExpressionOf(d.expression), 0);
  } else if (d.selected >= 0 && d.selected < static_cast<int>(d.list.size())) {
    chosen = d.list[static_cast<std::size_t>(d.selected)].vector;
  } else {
    chosen = Plots().gLastOneVariable;
  }
  if (ComplexNeedsParts(chosen)) {
    const int part = ChooseComplexPart(kPartMagnitude, chosen->name);
    // A negative part means none was chosen, and the remembered variable stays as it was.
    if (part < 0) return nullptr;
    chosen = ComplexPartVector(chosen, part);
  }
  // Remembered after the part was taken, so the next call gets the part and need not ask again.
  if (chosen) Plots().gLastOneVariable = chosen;
  return chosen;
}

// --- the variables dialog --------------------------------------------------

void PlotVariablesDialog::FilterChanged() {
  list = BuildWithFilters(circuit, type, runCase);
  listSelected.assign(list.size(), false);
}

void PlotVariablesDialog::SetTarget(int newTarget) {
  // Keeps the index inside the selection lists; 12 becomes 8 and -1 becomes 0. The flags are then
  // sized to the new target's picks.
  target = std::clamp(newTarget, 0, kSelectionTargets - 1);
  targetSelected.assign(Plots().gSelectedVariables[target].size(), false);
}

std::vector<std::string> PlotVariablesDialog::ListTexts() const {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const VariableEntry& e : list) {
    std::string text = e.text;
    // The mark replaces the leading blank of the entry, so the text keeps its length.
    if (!text.empty() && IsSelectedAnywhere(e.vector)) text[0] = '+';
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> PlotVariablesDialog::SelectedTexts() const {
  std::vector<std::string> out;
  for (const SelectedVariableNode& n : Plots().gSelectedVariables[target])
    out.push_back(n.state == kSelectedAllCases ? n.text + "*" : n.text);
  return out;
}

std::vector<std::string> PlotVariablesDialog::CaseTexts() const {
  std::vector<std::string> out{"All"};
  // Row 0 is all and row n is run n, so the row equals the runCase of the filter.
  for (int run = 1; run <= highestRun; ++run) out.push_back("Run# " + std::to_string(run));
  return out;
}

bool PlotVariablesDialog::ClearEnabled() const {
  return std::find(listSelected.begin(), listSelected.end(), true) != listSelected.end() ||
         !Plots().gSelectedVariables[target].empty();
}

// Adds the selected rows and then the typed expression to the current target, returning the number
// of nodes made. With fromOk set, adding nothing raises no warning.
int PlotVariablesDialog::Add(bool allCases, bool fromOk) {
  auto& nodes = Plots().gSelectedVariables[target];
  const int state = allCases ? kSelectedAllCases : kSelectedOne;
  int added = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i >= listSelected.size() || !listSelected[i]) continue;
    DataVector* v = list[i].vector;
    if (ComplexNeedsParts(v)) {
      // Declining the parts passes over this vector alone. The session's own flags are handed in,
      // so choices made for one vector are offered for the next.
      if (!ComplexPlotOptions(Session().gComplexPartFlags, v->name)) continue;
      for (int part = 0; part < kComplexPartButtons; ++part) {
        if (!Session().gComplexPartFlags[part]) continue;
        DataVector* derived = ComplexPartVector(v, part);
        if (!derived) continue;
        // The part is stored plus 1 so that 0 can mean none. Part 0 is kept as 1, and AddOtherRuns
        // takes the 1 off again.
        nodes.push_back(SelectedVariableNode{EntryText(derived), "", state, part + 1, derived, v});
        ++added;
      }
      continue;
    }
    nodes.push_back(SelectedVariableNode{EntryText(v), v->expressionText ? v->expressionText : "", state, 0, v,
                                         nullptr});
    ++added;
  }
  if (!expression.empty()) {
    const std::string body = ExpressionOf(expression);
    AddExpressionToHistory(body);
    const int runs = allCases ? std::max(1, highestRun) : 1;
    int flags[kComplexPartButtons] = {};
    bool partsChosen = false;
    for (int run = 1; run <= runs; ++run) {
      // For a single case the expression is evaluated once with run 0. For all cases runs 1 to
      // highestRun are tried, and the first that gives no vector ends the loop while earlier nodes
      // stay.
      DataVector* v = EvaluateForRun(body, allCases ? run : 0);
      if (!v) break;
      if (v->complexFlag && !Plots().gComplexTraces) {
        if (run == 1) {
          // Works on a copy, so parts picked for an expression leave the session's flags alone.
          // The question is asked on run 1 and its answer holds for the later runs.
          std::copy(std::begin(Session().gComplexPartFlags), std::end(Session().gComplexPartFlags), flags);
          partsChosen = ComplexPlotOptions(flags, v->name) != 0;
        }
        if (!partsChosen) break;
        for (int part = 0; part < kComplexPartButtons; ++part) {
          if (!flags[part]) continue;
          DataVector* derived = ComplexPartVector(v, part);
          if (!derived) continue;
          // This loop already makes a node for each run. Marking them for all cases would make
          // loading add the other runs again for every node.
          nodes.push_back(SelectedVariableNode{EntryText(derived), expression, kSelectedOne, part + 1, derived, v});
          ++added;
        }
      } else if (run == 1) {
        // A vector that needs no parts gets one node, from run 1. Its state brings in the other
        // runs when loading.
        nodes.push_back(SelectedVariableNode{EntryText(v), expression, state, 0, v, nullptr});
        ++added;
      }
    }
    expression.clear();
  }
  if (added == 0 && !fromOk) WarningBox("Nothing to add");
  // Resetting the flags keeps the next Add, or OK, from adding the same rows twice.
  listSelected.assign(list.size(), false);
  targetSelected.assign(nodes.size(), false);
  return added;
}

void PlotVariablesDialog::Clear() {
  // Selected rows of the offered list are cleared first, and the picks are left alone. Otherwise
  // marked picks are removed, and if none is marked the user is asked before the whole target is
  // emptied.
  if (std::find(listSelected.begin(), listSelected.end(), true) != listSelected.end()) {
    listSelected.assign(list.size(), false);
    return;
  }
  auto& nodes = Plots().gSelectedVariables[target];
  bool any = false;
  for (std::size_t i = 0; i < nodes.size() && i < targetSelected.size(); ++i) {
    if (targetSelected[i]) {
      // Nodes are only marked here, because erasing inside the loop would shift them against their
      // flags.
      nodes[i].state = kSelectedRemove;
      any = true;
    }
  }
  if (any) {
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](const SelectedVariableNode& n) { return n.state == kSelectedRemove; }),
                nodes.end());
  } else if (!nodes.empty() && AskQuestionBox(0, "Do you want to clear all selected variables?") == 1) {
    nodes.clear();
  }
  targetSelected.assign(nodes.size(), false);
}

// Returns the number of traces added, which is 0 when there is no data or the dialog is cancelled.
int SelectPlotVariables(const std::string& title, int initialTarget) {
  ClearSelectedVariables();
  Plots().gVariableFilters = VariableFilters{};
  const int count = NarrowVariableFilters(kPlotVariablesLimit);
  if (count <= 0) {
    InfoBox("No applicable data");
    return 0;
  }
  PlotVariablesDialog d;
  d.title = title;
  d.highestRun = Plots().gVariableFilters.highestRun;
  d.subcircuits = Plots().gVariableFilters.subcircuits;
  d.type = Plots().gVariableFilters.type;
  d.runCase = Plots().gVariableFilters.runCase;
  // The dialog opens on the top level, unless narrowing kept every level.
  d.circuit = kCircuitTopLevel;
  d.FilterChanged();
  // With no top level variable under the narrowed type and run, the dialog would open empty, so
  // every level is listed instead.
  if (d.list.empty()) {
    d.circuit = kCircuitAll;
    d.FilterChanged();
  }
  d.SetTarget(initialTarget);
  SelectionUi* ui = CurrentSelectionUi();
  const bool ok = ui && ui->RunPlotVariables(d);
  // OK adds what is still selected or typed, quietly.
  if (ok) d.Add(false, true);
  d.list.clear();
  int added = 0;
  if (ok) added = LoadSelectedVariables();
  // Also reached on cancel, so picks and their vector pointers do not linger in the shared lists.
  ClearSelectedVariables();
  return added;
}

}  // namespace qv::viewer
