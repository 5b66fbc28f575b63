/*
 * Decides which vectors of the current data class can be picked, writes their names, and turns the
 * picks into traces. Counting and listing walk the same chain under the same shared filters, and
 * the count caps the list. The count also notes the highest run and the presence of subcircuit
 * variables in those filters, and the narrowing reads these notes to choose its next step. Picks
 * wait in one list per target until LoadSelectedVariables appends their traces to the shared trace
 * list. The current analysis and data class must be set beforehand.
 */
#include "viewer/plot/variable_lists.h"

#include <algorithm>
#include <cstring>

#include "common/ascii_text.h"
#include "viewer/data/data_store.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/status_message.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/variable_selection.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

namespace {

constexpr int kQuantityVoltage = 1;
constexpr int kQuantityCurrent = 2;
constexpr int kQuantityDigital = 9;

// The letter must be given in upper case; the second test derives the lower case one from it. An
// empty name matches neither.
bool BeginsWithLetter(const DataVector* v, char letter) {
  const char c = v->name[0];
  return c == letter || c == letter - 'A' + 'a';
}

bool ValidCurrentClass() { return Data().gCurrentDataClass >= 0 && Data().gCurrentDataClass < Data().gDataClassCount; }

// Clamped so that an analysis outside the table, such as a negative one, still gives a valid
// index.
int KindSlot() { return std::clamp(Data().gCurrentAnalysis, 0, kAnalysisKindSlots - 1); }

bool PassesFilters(const DataVector* v) {
  // This test comes first because it also turns away a null vector, which the tests below would
  // dereference.
  if (!MatchesCurrentAnalysis(v)) return false;
  const VariableFilters& f = Plots().gVariableFilters;
  if (f.runCase > 0 && v->run != f.runCase) return false;
  if (f.circuit == kCircuitTopLevel && IsSubcircuitVariable(v)) return false;
  if (f.circuit == kCircuitSubcircuits && !IsSubcircuitVariable(v)) return false;
  return VariableTypeFilter(v, f.type);
}

// The result has at most width - 1 characters. With width 8, "V(LONGNAME)" is cut to "V(LONGN" and
// its last two characters become dots, giving "V(LON..". Widths below 3 leave the text whole, as
// two dots would not fit.
std::string CutWithDots(std::string text, int width) {
  if (width >= 3 && static_cast<int>(text.size()) > width - 1) {
    text.resize(static_cast<std::size_t>(width - 1));
    text[text.size() - 1] = '.';
    text[text.size() - 2] = '.';
  }
  return text;
}

}  // namespace

void ClearSelectedVariables() {
  for (auto& list : Plots().gSelectedVariables) list.clear();
}

// A complex vector also counts as selected when one of its parts was picked, because the node's
// own vector is then the derived part.
bool IsSelectedAnywhere(const DataVector* vector) {
  for (const auto& list : Plots().gSelectedVariables)
    for (const SelectedVariableNode& n : list)
      if (n.vector == vector || (n.complexVector && n.complexVector == vector)) return true;
  return false;
}

bool MatchesCurrentAnalysis(const DataVector* v) {
  if (!v) return false;
  if (v->analysisKind == Data().gCurrentAnalysis) return true;
  return Data().gCurrentAnalysis == kAnalysisAc && Data().gCurrentDataClass == kListingDataClass &&
         (v->analysisKind == kAnalysisNoise || v->analysisKind == kAnalysisDistortion);
}

bool IsSubcircuitVariable(const DataVector* v) {
  if (!v) return false;
  const std::string upper = qv::Upper(v->name);
  // Upper case makes the search ignore case. "V(X1.N3)" fails this test but passes the next, while
  // "V(X1)" has no dot and fails both.
  if (upper.find(".X") != std::string::npos) return true;
  return upper.find("(X") != std::string::npos && upper.find('.') != std::string::npos;
}

// For a type other than kTypeAny the vector must not be null. DC sweep and transient accept a
// matching quantity code or first letter for voltage and current, AC goes by code ranges alone,
// and the remaining analyses go by name.
bool VariableTypeFilter(const DataVector* v, int type) {
  if (type == kTypeAny) return true;
  const int q = v->quantityKind;
  switch (Data().gCurrentAnalysis) {
    case kAnalysisDcSweep:
    case kAnalysisTransient:
      switch (type) {
        case kTypeVoltage: return q == kQuantityVoltage || BeginsWithLetter(v, 'V');
        case kTypeCurrent: return q == kQuantityCurrent || BeginsWithLetter(v, 'I');
        case kTypeDigital: return q == kQuantityDigital;
        default: return q != kQuantityVoltage && q != kQuantityCurrent && q != kQuantityDigital;
      }
    case kAnalysisAc:
      switch (type) {
        case kTypeVoltage: return q >= 1 && q <= 6;
        case kTypeCurrent: return q >= 11 && q <= 16;
        case kTypeDigital: return false;
        default: return !(q >= 1 && q <= 6) && !(q >= 11 && q <= 16);
      }
    default: {
      const bool voltage = BeginsWithLetter(v, 'V') ||
                           (Data().gCurrentAnalysis == kAnalysisNoise && std::strcmp(v->name, "ONOISE") == 0);
      switch (type) {
        case kTypeVoltage: return voltage;
        case kTypeCurrent: return BeginsWithLetter(v, 'I');
        case kTypeDigital: return false;
        default: return !BeginsWithLetter(v, 'V') && !BeginsWithLetter(v, 'I');
      }
    }
  }
}

int CountSelectableVariables() {
  VariableFilters& f = Plots().gVariableFilters;
  // Both notes are reset before the early return, so an invalid data class leaves no notes from an
  // earlier count.
  f.highestRun = 0;
  f.subcircuits = false;
  if (!ValidCurrentClass()) return 0;
  const DataClass& c = Data().gDataClasses[Data().gCurrentDataClass];
  const bool filtered = f.circuit != kCircuitAll || f.type != kTypeAny || f.runCase != 0;
  int count = 0;
  int visited = 0;
  // The walk ends at the recorded count even if the chain goes on. BuildSelectionList uses the
  // same bound.
  for (const DataVector* v = c.first; v && visited < c.vectorCount; v = v->next, ++visited) {
    if (!MatchesCurrentAnalysis(v)) continue;
    // Subcircuit variables are noted either way: the filter choice depends on them.
    if (IsSubcircuitVariable(v)) f.subcircuits = true;
    if (filtered && !PassesFilters(v)) continue;
    ++count;
    f.highestRun = std::max(f.highestRun, v->run);
  }
  // Without filters the class's own record of the highest run is taken in as well. With filters
  // the note covers just the vectors that passed.
  if (!filtered) f.highestRun = std::max(f.highestRun, c.highestRun[KindSlot()]);
  return count;
}

// The count should come from CountSelectableVariables under the same filters. A smaller one cuts
// the list before sorting, which keeps the first vectors of the chain and not the first names.
std::vector<VariableEntry> BuildSelectionList(int count) {
  std::vector<VariableEntry> list;
  if (!ValidCurrentClass() || count <= 0) return list;
  const DataClass& c = Data().gDataClasses[Data().gCurrentDataClass];
  list.reserve(static_cast<std::size_t>(count) + 10);
  int visited = 0;
  for (DataVector* v = c.first; v && visited < c.vectorCount && static_cast<int>(list.size()) < count;
       v = v->next, ++visited) {
    if (!PassesFilters(v)) continue;
    // The leading blank leaves a column that the dialog can overwrite with a mark for picked
    // variables.
    list.push_back(VariableEntry{FormatVariableEntry(v, true, kVariableEntryWidth), 0, v});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const VariableEntry& a, const VariableEntry& b) { return a.text < b.text; });
  return list;
}

std::string FormatVariableEntry(const DataVector* v, bool leadingBlank, int width) {
  if (!v) return "";
  const std::string lead = leadingBlank ? " " : "";
  std::string name = v->name;
  const std::string suffix = VectorRunSuffix(v);
  std::string text = lead + name + suffix;
  if (!suffix.empty() && static_cast<int>(text.size()) >= width) {
    // The name gives way so the run stays readable.
    const int room = width - 1 - static_cast<int>(lead.size() + suffix.size()) - 2;
    if (room > 0) text = lead + name.substr(0, static_cast<std::size_t>(room)) + ".." + suffix;
  }
  return CutWithDots(text, width);
}

// Each step changes the shared filters and counts again, so the filters stay narrowed for the list
// built next. With 3000 variables spread evenly over 3 runs and a limit of 1500, run 1 leaves 1000
// and the other steps are passed over. The result can still exceed the limit, or be 0.
int NarrowVariableFilters(int limit) {
  int count = CountSelectableVariables();
  VariableFilters& f = Plots().gVariableFilters;
  if (count > limit && f.highestRun > 1) {
    f.runCase = 1;
    count = CountSelectableVariables();
  }
  if (count > limit && f.subcircuits) {
    f.circuit = kCircuitTopLevel;
    count = CountSelectableVariables();
  }
  if (count > limit) {
    f.type = kTypeVoltage;
    count = CountSelectableVariables();
  }
  return count;
}

const std::vector<std::string>& ExpressionHistory() { return Session().gViewerConfig.lastUserExpressions; }

void AddExpressionToHistory(const std::string& expression) {
  if (expression.empty()) return;
  auto& history = Session().gViewerConfig.lastUserExpressions;
  // A known expression keeps its place. A new one goes to the front and pushes out the oldest
  // beyond the maximum.
  if (std::find(history.begin(), history.end(), expression) != history.end()) return;
  history.insert(history.begin(), expression);
  if (history.size() > static_cast<std::size_t>(kMaxExpressionHistory)) history.resize(kMaxExpressionHistory);
}

bool AddSelectedTrace(DataVector* vector, int plotIndex) {
  if (!vector) return false;
  // Simulation data is read when first needed, and a failed read ends here before a trace record
  // exists.
  if (vector->dataClass == kSimulationDataClass && !vector->Loaded() && ReadProbeVector(vector, nullptr) != 1)
    return false;
  // Room is made before the record, so a failure to grow leaves no record without a place in the
  // list.
  if (!GrowTraceList(Plots().gTraceCount + 1)) return false;
  TraceRecord* t = NewTraceRecord();
  if (!t) return false;
  t->yVector = vector;
  // A vector without an X vector is drawn against itself.
  t->xVector = vector->xVector ? vector->xVector : vector;
  CopyField(t->label, FormatVariableEntry(vector, false, kVariableEntryWidth));
  t->plotIndex = plotIndex;
  Plots().gTraces[Plots().gTraceCount++] = t;
  return true;
}

namespace {

// The traces of a node for every run but its own.
int AddOtherRuns(const SelectedVariableNode& node, int plotIndex) {
  int added = 0;
  // Run copies are looked up from the complex vector when the node holds a derived part; the part
  // is then taken anew for each run.
  const DataVector* source = node.complexVector ? node.complexVector : node.vector;
  const DataVector* own = source;
  int runs = 0;
  // This first pass only counts, for the status text.
  for (const DataVector* v = FindNextRunCopy(source, nullptr); v; v = FindNextRunCopy(source, v)) ++runs;
  UpdateStatusText("Selecting %s\nfor all %d cases...", node.text.c_str(), runs);
  // Gathering the copies first lets the trace list grow once for all of them, and ends the search
  // before ComplexPartVector makes new vectors.
  std::vector<DataVector*> copies;
  for (DataVector* v = FindNextRunCopy(source, nullptr); v; v = FindNextRunCopy(source, v))
    if (v != own && v->run != own->run) copies.push_back(v);
  // Returns -1 to tell the caller to stop loading, unlike a single copy that fails, which is just
  // not counted.
  if (!GrowTraceList(Plots().gTraceCount + static_cast<int>(copies.size()) + 1)) return -1;
  for (DataVector* v : copies) {
    DataVector* y = v;
    if (node.complexVector && node.partPlusOne > 0) {
      // The part of that run: one derived before is taken again, a new one
      // is of the run it comes from.
      y = ComplexPartVector(v, node.partPlusOne - 1);
      if (!y) continue;
    }
    if (AddSelectedTrace(y, plotIndex)) ++added;
  }
  return added;
}

}  // namespace

int LoadSelectedVariables() {
  ShowStatusMessage("Loading selected data...");
  const int before = Plots().gTraceCount;
  bool stop = false;
  for (int target = 0; target < kSelectionTargets && !stop; ++target) {
    const auto& list = Plots().gSelectedVariables[target];
    if (list.empty()) continue;
    // Traces added for earlier targets stay, and the return value counts them.
    if (!GrowTraceList(Plots().gTraceCount + static_cast<int>(list.size()) + 1)) break;
    // Target 0 is the automatic one and gives -1; target 3 gives plot index 2.
    const int plotIndex = target > 0 ? target - 1 : -1;
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
      const SelectedVariableNode& node = list[static_cast<std::size_t>(i)];
      UpdateStatusText("Loading selected data...\nPlot %d variables\n%d of %d", target, i + 1, n);
      // The result is ignored so that one unreadable variable does not hold up the rest. The total
      // comes from the trace count before and after.
      AddSelectedTrace(node.vector, plotIndex);
      if (node.state == kSelectedAllCases && AddOtherRuns(node, plotIndex) < 0) {
        // The break leaves just the inner loop, so the flag is needed to end the outer one.
        stop = true;
        break;
      }
    }
  }
  CloseStatusWindow();
  return Plots().gTraceCount - before;
}

}  // namespace qv::viewer
