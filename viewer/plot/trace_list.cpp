/*
 * Finds the stored vectors that plot variable requests name, makes a trace record for each one
 * taken, and prepares one trace's values for drawing. A load first makes room in the list, then
 * FindRequestVectors tries ever more indirect ways to meet a request and passes finds through Take
 * to AddTraceForVector. New records go in behind the current list end and are counted in
 * gLoad.working; gTraceCount takes that number over only when the load ends. LoadTraceData later
 * fills a single cache shared by all traces, so code that changes vectors or empties the list has
 * to drop that cache too.
 */
#include "viewer/plot/trace_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/find_file.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/status_message.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {

namespace {

// The load in progress: where new traces go and how far they may go.
struct LoadState {
  // Starts at gTraceCount and runs ahead of it during a load; it is also the slot the next record
  // goes into.
  int working = 0;       // working count of the list
  // AddTraceForVector refuses a new record once working reaches this, even if the list itself has
  // more room.
  int reserved = 0;      // capacity reserved for this load
  int requestNumber = 0;
  int requestCount = 0;
  bool overflow = false;
};
// Shared by the functions below instead of being passed along. Each caller that makes traces
// resets it and sets working and reserved before calling FindRequestVectors; with the default
// zeros the first trace would already count as overflow.
LoadState gLoad;

// Cuts text that is too long to size - 1 characters and always terminates a field of nonzero size;
// null text gives an empty field.
void CopyText(char* field, std::size_t size, const char* text) {
  if (!size) return;
  std::size_t n = text ? std::min(std::strlen(text), size - 1) : 0;
  if (n) std::memcpy(field, text, n);
  field[n] = '\0';
}

char* DuplicateText(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(MemAlloc(n, 0));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// Gives 0 for a class that does not exist and otherwise at least 1, so loops over runs 1 to n try
// run 1 even where no run was counted. A kind outside the table falls back to slot 0.
int RunsOfCurrentKind(int dataClass) {
  if (dataClass < 0 || dataClass >= Data().gDataClassCount) return 0;
  int kind = Data().gCurrentAnalysis;
  if (kind < 0 || kind >= kAnalysisKindSlots) kind = 0;
  return std::max(1, Data().gDataClasses[dataClass].highestRun[kind]);
}

// Vectors of kind 0 fit every analysis.
bool KindMatches(const DataVector* v) { return v->analysisKind == Data().gCurrentAnalysis || v->analysisKind == 0; }

// A request run of 0 or below accepts vectors of any run. With an X name filter, a vector that has
// no X vector is refused.
bool VectorMatches(const DataVector* v, const PlotVariableRequest* r, const char* name) {
  if (!KindMatches(v)) return false;
  if (!EqualsNoCase(v->name, name)) return false;
  if (r->run > 0 && v->run != r->run) return false;
  if (r->xNameFilter[0] && !(v->xVector && EqualsNoCase(v->xVector->name, r->xNameFilter))) return false;
  return true;
}

// Changes the request itself, so later steps and the caller see the new name.
void ApplyNoiseRenames(PlotVariableRequest* r) {
  static const char* kFrom[] = {"V(ONOISE)", "V(INOISE)", "I(INOISE)"};
  static const char* kTo[] = {"VM(ONOISE)", "VM(INOISE)", "IM(INOISE)"};
  for (int i = 0; i < 3; ++i)
    if (EqualsNoCase(r->variableName, kFrom[i])) CopyText(r->variableName, sizeof r->variableName, kTo[i]);
}

// ngspice keeps the noise densities as V(ONOISE_SPECTRUM) and
// V(INOISE_SPECTRUM): the names a set-up writes and a user types for them
// (after the renames above) find those where nothing of their own name is
// there. Null for other names.
const char* NoiseSpectrumName(const char* name) {
  static const char* kOutput[] = {"ONOISE", "V(ONOISE)", "VM(ONOISE)"};
  static const char* kInput[] = {"INOISE", "V(INOISE)", "I(INOISE)", "VM(INOISE)", "IM(INOISE)"};
  for (const char* n : kOutput)
    if (EqualsNoCase(name, n)) return "V(ONOISE_SPECTRUM)";
  for (const char* n : kInput)
    if (EqualsNoCase(name, n)) return "V(INOISE_SPECTRUM)";
  return nullptr;
}

// "V(a,b)" -> "V(a,b)=V(a)-V(b)"; empty when the name has no such form.
std::string DifferenceExpression(const char* name) {
  // Only the first comma is replaced; the opening "V(" and the closing parenthesis of the name
  // serve the two halves. With "V(1,2)" the body becomes "V(1)-V(2)" and the result
  // "V(1,2)=V(1)-V(2)".
  std::string n = name;
  if (n.size() < 3 || !(n[0] == 'V' || n[0] == 'v') || n[1] != '(') return "";
  std::size_t comma = n.find(',');
  if (comma == std::string::npos) return "";
  std::string body = n;
  body.replace(comma, 1, ")-V(");
  return n + "=" + body;
}

// The run in the expression context is put back to 0 afterwards, also when the evaluation failed,
// so that no later evaluation is tied to this run by accident.
DataVector* Evaluate(const std::string& text, int dataClass, int run) {
  SetExpressionContext(dataClass, Data().gCurrentAnalysis < 0 ? 0 : Data().gCurrentAnalysis, run);
  DataVector* v = EvaluateExpression(text, nullptr);
  SetExpressionContext(dataClass, Data().gCurrentAnalysis < 0 ? 0 : Data().gCurrentAnalysis, 0);
  return v;
}

// -1 overflow, 0 no trace (load failed), 1 made.
int AddTraceForVector(DataVector* vector, PlotVariableRequest* request, DataVector* xVector) {
  // The values are read before a slot is claimed: a vector that cannot be read costs no slot and
  // does not raise matchCount, so the caller may still try other ways to meet the request.
  if (!vector->Loaded() && ReadProbeVector(vector, nullptr) != 1) return 0;
  if (gLoad.working >= gLoad.reserved || gLoad.working >= Plots().gTraceCapacity) {
    gLoad.overflow = true;
    return -1;
  }
  TraceRecord* t = NewTraceRecord();
  if (!t) return 0;
  t->yVector = vector;
  // Without an X vector from the caller or of its own, the vector is drawn against itself.
  t->xVector = xVector ? xVector : (vector->xVector ? vector->xVector : vector);
  CopyText(t->label, kTraceLabelSize, request->traceLabel[0] ? request->traceLabel : vector->name);
  AppendRunSuffix(vector, t);
  t->plotIndex = request->plotIndex;
  Plots().gTraces[gLoad.working++] = t;
  // FindRequestVectors decides by this count whether its next step is still needed, so it may rise
  // only after the trace is in the list.
  request->matchCount++;
  request->lastTrace = t;
  UpdateStatusText("Select plot variable %d of %d\nCount %d", gLoad.requestNumber, gLoad.requestCount,
                   gLoad.working);
  return 1;
}

// Counts or makes a trace of a found vector; false when the load must end.
bool Take(DataVector* v, PlotVariableRequest* r, bool countOnly, DataVector** last) {
  *last = v;
  // When only counting, the vector is neither read nor given a trace.
  if (countOnly) {
    r->matchCount++;
    return true;
  }
  // A vector that could not be loaded (0) does not end the search; a full list (-1) does.
  return AddTraceForVector(v, r, nullptr) >= 0;
}

}  // namespace

// Frees nothing: on a record that still holds texts or arrays their pointers would be lost.
// FreeTraceRecord releases them first.
void InitTraceRecord(TraceRecord* trace) { *trace = TraceRecord{}; }

TraceRecord* NewTraceRecord() {
  // The record is built in a MemAlloc block, so it has to be released with MemFree, not delete.
  void* block = MemAlloc(sizeof(TraceRecord), 0);
  if (!block) return nullptr;
  return new (block) TraceRecord{};
}

// Releases what the record holds but not the record's own block, which the caller frees. The
// vectors belong to the data store and stay. The reset at the end leaves no pointer to freed
// memory behind.
void FreeTraceRecord(TraceRecord* trace) {
  if (!trace) return;
  MemFree(trace->text1);
  MemFree(trace->text2);
  for (double*& a : trace->arrays) MemFree(a);
  InitTraceRecord(trace);
}

// The assignment does not free what dst pointed to, so a filled dst has to be released first.
void CopyTraceRecord(TraceRecord* dst, const TraceRecord* src) {
  if (dst != src) *dst = *src;
}

// Keeps the list array and its capacity for the next load. Records beyond gTraceCount, as during a
// load in progress, are not reached.
void FreeAllTraces() {
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    FreeTraceRecord(Plots().gTraces[i]);
    MemFree(Plots().gTraces[i]);
    Plots().gTraces[i] = nullptr;
  }
  Plots().gTraceCount = 0;
}

// The records go first because they are reached through the array. With the capacity at 0, the
// next load allocates a new one.
void ClearTraceList() {
  FreeAllTraces();
  MemFree(Plots().gTraces);
  Plots().gTraces = nullptr;
  Plots().gTraceCapacity = 0;
  FreeTraceDataCache();
  Plots().gXVariable = nullptr;
}

int GrowTraceList(int n) {
  // A list of exactly n slots still grows, so one slot is spare after success.
  if (n < Plots().gTraceCapacity) return 1;
  if (n > kMaxTraces) {
    InfoBox("Number of selected variables exceed limit of %d", kMaxTraces);
    return 0;
  }
  // Rounds up to the next hundred above n: 250 gives 300, and 300 gives 400.
  int capacity = (n / 100) * 100 + 100;
  if (capacity < n) capacity = n + 50;
  auto** list = static_cast<TraceRecord**>(MemAlloc(sizeof(TraceRecord*) * static_cast<std::size_t>(capacity), 0));
  if (!list) return 0;
  std::fill(list, list + capacity, nullptr);
  // The old array is freed only after its pointers are copied; when the allocation fails, the old
  // list is still whole.
  for (int i = 0; i < Plots().gTraceCount; ++i) list[i] = Plots().gTraces[i];
  MemFree(Plots().gTraces);
  Plots().gTraces = list;
  Plots().gTraceCapacity = capacity;
  return 1;
}

void AppendRunSuffix(const DataVector* vector, TraceRecord* trace) {
  // The label is joined in a string of its own first because the source and the target are the
  // same field; the copy then cuts it to the field size.
  const std::string label = trace->label + VectorRunSuffix(vector);
  CopyText(trace->label, kTraceLabelSize, label.c_str());
}

// Tries in turn the name itself, the noise spectrum names, parts derived from complex vectors and
// an evaluated expression; a step runs only while the ones before it matched nothing. Returns the
// last vector met, or null when nothing was found or the list ran full. The request may come back
// with a changed name or a new expression. Even with countOnly, vectors may be derived or
// evaluated; only the traces are left out.
DataVector* FindRequestVectors(PlotVariableRequest* r, int dataClass, bool countOnly) {
  if (dataClass < 0 || dataClass >= Data().gDataClassCount) return nullptr;
  DataClass& c = Data().gDataClasses[dataClass];
  DataVector* last = nullptr;
  // The caller may pass in a count above 0, so success means a rise over this value.
  const int before = r->matchCount;
  auto matched = [&] { return r->matchCount > before; };

  if (Data().gCurrentAnalysis == kAnalysisNoise) ApplyNoiseRenames(r);

  // Direct search.
  auto searchByName = [&](const char* name) {
    int visited = 0;
    // Taken before the walk, so it covers no more vectors than the class held at its start, even
    // if the list grows meanwhile.
    const int limit = c.vectorCount;
    for (DataVector* v = c.first; v && visited < limit; v = v->next, ++visited) {
      if (v->complexFlag && !Plots().gComplexTraces) continue;
      if (!VectorMatches(v, r, name)) continue;
      if (!Take(v, r, countOnly, &last)) return false;
      // With a fixed run the first match is enough; otherwise the vectors of all runs are taken.
      if (r->run > 0) break;
    }
    return true;
  };
  if (!searchByName(r->variableName)) return nullptr;
  if (!matched() && Data().gCurrentAnalysis == kAnalysisNoise) {
    if (const char* spectrum = NoiseSpectrumName(r->variableName); spectrum && !searchByName(spectrum)) return nullptr;
  }

  // AC parts derived from the complex vectors.
  if (!matched() && (Data().gCurrentAnalysis == kAnalysisAc || Data().gCurrentAnalysis == kAnalysisNoise) &&
      dataClass == kSimulationDataClass && !Plots().gComplexTraces) {
    std::string splitBase;
    int splitPart = SplitAcPartName(r->variableName, &splitBase);
    // What the request states explicitly wins over what is split off its name. If neither gives a
    // part, the magnitude is used.
    std::string base = r->acBaseName[0] ? std::string(r->acBaseName) : splitBase;
    int part = r->partCode >= 0 ? r->partCode : splitPart;
    if (part < 0) part = kPartMagnitude;

    const int runs = RunsOfCurrentKind(dataClass);
    std::string difference = DifferenceExpression(base.c_str());
    // First the difference form of the base name, then, for the null entry, the request's own
    // expression.
    const std::string* texts[] = {&difference, nullptr};
    for (const std::string* text : texts) {
      std::string expression = text ? *text : (r->expression ? std::string(r->expression) : std::string());
      if (expression.empty()) continue;
      for (int run = 1; run <= runs; ++run) {
        if (r->run > 0 && run != r->run) continue;
        // The results are not used directly: the passes below find them in the class by the base
        // name. A run that already has its vector is skipped, so the second text only fills runs
        // the first one left open.
        if (FindDataVector(base.c_str(), dataClass, Data().gCurrentAnalysis, -1, 1, run)) continue;
        // A failure ends this text for all later runs too, and the next text is tried.
        if (!Evaluate(expression, dataClass, run)) break;
      }
    }
    // Complex vectors come first; real ones of the same name serve as the source only when those
    // gave no match.
    for (int pass = 0; pass < 2 && !matched(); ++pass) {
      const int wantComplex = pass == 0 ? 1 : 0;
      const int limit = c.vectorCount;
      // The sources are collected before anything is derived, so that the class list is not being
      // walked while MakeComplexPartVector adds to the store.
      std::vector<DataVector*> sources;
      int visited = 0;
      for (DataVector* v = c.first; v && visited < limit; v = v->next, ++visited) {
        if (v->complexFlag != wantComplex) continue;
        PlotVariableRequest probe = *r;
        if (!VectorMatches(v, &probe, base.c_str())) continue;
        sources.push_back(v);
      }
      for (DataVector* v : sources) {
        // A source of kind 0 fits any analysis, so its derived vector takes the current one.
        const int kind = v->analysisKind != 0 ? v->analysisKind : Data().gCurrentAnalysis;
        DataVector* derived =
            MakeComplexPartVector(v, nullptr, part, kSimulationDataClass, kind, r->variableName, nullptr);
        if (!derived) continue;
        // The derived vector belongs to the run it was derived from.
        derived->run = v->run;
        if (!Take(derived, r, countOnly, &last)) return nullptr;
        if (r->run > 0) break;
      }
    }
  }

  // V(a,b) and expressions evaluated per run.
  if (!matched()) {
    if (!r->expression) {
      std::string difference = DifferenceExpression(r->variableName);
      // Kept in the request, where the evaluation below and later calls with the same request find
      // it.
      if (!difference.empty()) r->expression = DuplicateText(difference.c_str());
    }
    if (r->expression) {
      // Run -1 asks for a single evaluation not bound to a run, and the request takes over the
      // name of its result. Otherwise there is one evaluation per run: with 3 runs, a request run
      // of 0 gives runs 1, 2 and 3, and a request run of 2 gives run 2 alone.
      if (r->run == -1) {
        DataVector* v = Evaluate(r->expression, dataClass, 0);
        if (v) {
          CopyText(r->variableName, sizeof r->variableName, v->name);
          if (!Take(v, r, countOnly, &last)) return nullptr;
        }
      } else {
        const int runs = RunsOfCurrentKind(dataClass);
        for (int run = 1; run <= runs; ++run) {
          if (r->run > 0 && run != r->run) continue;
          DataVector* v = Evaluate(r->expression, dataClass, run);
          // The first run that cannot be evaluated ends the loop; traces of earlier runs stay.
          if (!v) break;
          if (!Take(v, r, countOnly, &last)) return nullptr;
        }
      }
    }
  }
  return last;
}

// Returns the number of traces added, which can be fewer or more than n because one request may
// match several runs or none. Traces already in the list stay in front.
int LoadPlotVariables(PlotVariableRequest* requests, int n, int dataClass) {
  if (n < 1 || !requests) return 0;
  Data().gCurrentDataClass = dataClass;
  const int start = Plots().gTraceCount;
  // Each request is given room for one trace per run: 4 requests with 3 runs on top of 10 traces
  // need 22 slots.
  const long want = static_cast<long>(n) * RunsOfCurrentKind(dataClass) + Plots().gTraceCount;
  // The cap of one above the limit is enough to make GrowTraceList show its message and refuse.
  if (!GrowTraceList(static_cast<int>(std::min<long>(want, kMaxTraces + 1)))) return 0;
  gLoad = LoadState{};
  gLoad.working = Plots().gTraceCount;
  // The list may have more slots than this load asked for, for example 100 where 22 are wanted;
  // the load stops at the smaller number.
  gLoad.reserved = static_cast<int>(std::min<long>(want, Plots().gTraceCapacity));
  gLoad.requestCount = n;
  for (int i = 0; i < n; ++i) {
    // Requests that already have a match are skipped, so calling again with the same array does
    // not add their traces twice.
    if (requests[i].matchCount > 0) continue;
    gLoad.requestNumber = i + 1;
    ShowStatusMessage("Loading data plot variable\n%d of %d", i + 1, n);
    FindRequestVectors(&requests[i], dataClass, false);
    ReleaseStatusMessage();
    PumpMessages(0);
    if (gLoad.overflow || gLoad.working >= gLoad.reserved) break;
  }
  UpdateStatusText("%d plot variables data loaded", gLoad.working - start);

  if (Plots().gXVariableRequest.variableName[0] || Plots().gXVariableRequest.expression) {
    // The X request is looked up once for a definite run, to have a vector to fall back on for
    // traces whose own run lacks the variable.
    if (Plots().gXVariableRequest.run == 0) Plots().gXVariableRequest.run = 1;
    Plots().gXVariableRequest.matchCount = 0;
    DataVector* counted = FindRequestVectors(&Plots().gXVariableRequest, dataClass, true);
    bool any = false;
    DataVector* previousX = nullptr;
    DataVector* previousFound = nullptr;
    for (int i = start; i < gLoad.working; ++i) {
      TraceRecord* t = Plots().gTraces[i];
      UpdateStatusText("Select plot variables...\nUpdate X var. %d", i + 1);
      DataVector* found = nullptr;
      // Neighbouring traces that share an X vector also share its replacement, which saves a
      // search for each of them.
      if (previousFound && t->xVector == previousX) {
        found = previousFound;
      } else {
        DataVector* y = t->yVector;
        // The X values should come from the run of the Y values. Failing that, runs above 1 ask
        // again with run 0, and the vector counted above comes last.
        found = FindDataVector(Plots().gXVariableRequest.variableName, y->dataClass, y->analysisKind, -1, -1, y->run);
        if (!found && y->run > 1)
          found = FindDataVector(Plots().gXVariableRequest.variableName, y->dataClass, y->analysisKind, -1, -1, 0);
        if (!found) found = counted;
        if (found && !found->Loaded() && ReadProbeVector(found, nullptr) != 1) found = nullptr;
      }
      // Has to be stored before the trace gets its new X vector: the next trace still has its
      // original one, and that is what the comparison above needs.
      previousX = t->xVector;
      previousFound = found;
      // A trace without a usable replacement keeps the X vector it was loaded with.
      if (found) {
        t->xVector = found;
        any = true;
      }
    }
    if (!any && gLoad.working > start) InfoBox("Selected X variable not available");
  }

  // If none of the new traces is of the current analysis, as when all are of kind 0, the current
  // analysis is changed to match them.
  if (gLoad.working > start) {
    bool kindSeen = false;
    for (int i = start; i < gLoad.working; ++i)
      if (Plots().gTraces[i]->yVector->analysisKind == Data().gCurrentAnalysis) kindSeen = true;
    if (!kindSeen) Data().gCurrentAnalysis = kAnalysisOther;
  }
  // Only from here on do the new records count as part of the list.
  Plots().gTraceCount = gLoad.working;
  UpdateStatusText("Selected plot variables count %d", Plots().gTraceCount);
  return Plots().gTraceCount - start;
}

// Tells whether at least one of the requests could be met, without loading values or making
// traces. An expression is only checked for its syntax and for a run number that exists.
int CheckPlotVariables(const PlotVariableRequest* requests, int n, int dataClass) {
  if (dataClass < 0 || dataClass >= Data().gDataClassCount || !requests) return 0;
  const bool acClass0 = (Data().gCurrentAnalysis == kAnalysisAc || Data().gCurrentAnalysis == kAnalysisNoise) &&
                        dataClass == kSimulationDataClass && !Plots().gComplexTraces;
  for (int i = 0; i < n; ++i) {
    // The noise renames change the request they get, so they work on a copy; the caller's request
    // stays as it is.
    PlotVariableRequest copy = requests[i];
    copy.expression = nullptr;
    const char* spectrum = nullptr;
    if (Data().gCurrentAnalysis == kAnalysisNoise) {
      ApplyNoiseRenames(&copy);
      spectrum = NoiseSpectrumName(copy.variableName);
    }
    for (DataVector* v = Data().gDataClasses[dataClass].first; v; v = v->next) {
      if (v->complexFlag && !Plots().gComplexTraces) continue;
      if (VectorMatches(v, &copy, copy.variableName) || (spectrum && VectorMatches(v, &copy, spectrum))) return 1;
    }
    if (!acClass0 && requests[i].expression) {
      SetExpressionContext(dataClass, Data().gCurrentAnalysis < 0 ? 0 : Data().gCurrentAnalysis, 0);
      if (CheckExpressionSyntax(requests[i].expression) &&
          (requests[i].run <= 0 || requests[i].run <= RunsOfCurrentKind(dataClass)))
        return 1;
    }
  }
  return 0;
}

// Adds to the trace list as a side effect: the same variable of the given run becomes a new trace
// in the same plot. The list is not enlarged here, so with no free slot nothing is added and the
// result is null.
DataVector* FindTraceRunVector(TraceRecord* trace, int run) {
  if (!trace || !trace->yVector) return nullptr;
  DataVector* y = trace->yVector;
  PlotVariableRequest r;
  InitPlotVariableRequest(&r);
  CopyText(r.variableName, sizeof r.variableName, y->name);
  // A copy, because the request is freed below while the vector keeps its own text.
  if (y->expressionText) r.expression = DuplicateText(y->expressionText);
  if (y->analysisKind == kAnalysisAc) CopyText(r.acBaseName, sizeof r.acBaseName, y->name);
  r.run = run;
  r.plotIndex = trace->plotIndex;
  gLoad = LoadState{};
  gLoad.working = Plots().gTraceCount;
  gLoad.reserved = Plots().gTraceCapacity;
  gLoad.requestCount = 1;
  gLoad.requestNumber = 1;
  DataVector* found = FindRequestVectors(&r, y->dataClass, false);
  // Taken over even when nothing is returned, so that every record made is counted and later
  // freed.
  Plots().gTraceCount = gLoad.working;
  FreePlotVariableRequest(&r);
  return found;
}

// The views are emptied before the memory they may point into is given back. Index -1 and count 0
// make the next LoadTraceData start afresh.
void FreeTraceDataCache() {
  TraceCache& c = Plots().gTraceCache;
  c.index = -1;
  c.count = 0;
  c.x = {};
  c.y = {};
  c.ownX.clear();
  c.ownX.shrink_to_fit();
  c.ownY.clear();
  c.ownY.shrink_to_fit();
  c.third.clear();
  c.xVector = nullptr;
  c.yVector = nullptr;
  c.thirdVector = nullptr;
  c.xSummary.reset();
  c.ySummary.reset();
}

namespace {

// The values of a vector where the store holds them in memory, else read
// into *own; empty when they cannot be read. *own keeps its memory from
// trace to trace, so a read of the same length touches no fresh pages.
// *summary gets what the reader of held real values left with them.
std::span<const double> VectorValues(DataVector* vector, std::vector<double>* own,
                                     std::optional<ValueSummary>* summary) {
  summary->reset();
  if (!vector) return {};
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(vector->ValueCount(), 0));
  if (vector->Loaded() && count > 0) {
    // A view into the store is valid only while the store keeps these values in place; that is why
    // LoadTraceData asks for it again on each call.
    if (const double* held = ScratchMemoryAt(vector->dataClass, vector->scratchPosition, count)) {
      const ValueSummary* s = ScratchValueSummary(vector->dataClass, vector->scratchPosition, count);
      // Complex vectors get no summary.
      if (s && !vector->complexFlag) *summary = *s;
      return {held, count};
    }
  }
  if (ReadDataVector(vector, own) < 1) return {};
  return *own;
}

}  // namespace

int LoadTraceData(int index, int xLog, int yLogMode, bool report) {
  if (index < 0 || index >= Plots().gTraceCount) return 0;
  TraceRecord* t = Plots().gTraces[index];
  TraceCache& c = Plots().gTraceCache;
  // Values of the cache's own stay good while the trace and the axes do;
  // views of the store are looked up again, which costs nothing.
  const bool own = c.x.data() == c.ownX.data() && c.y.data() == c.ownY.data();
  if (own && c.index == index && c.xVector == t->xVector && c.yVector == t->yVector && c.count > 0 &&
      c.xLog == xLog && c.yLogMode == yLogMode)
    return 1;
  std::optional<ValueSummary> xSummary, ySummary;
  std::span<const double> y = VectorValues(t->yVector, &c.ownY, &ySummary);
  std::span<const double> x = y.empty() ? y : VectorValues(t->xVector, &c.ownX, &xSummary);
  if (y.empty() || x.empty()) {
    FreeTraceDataCache();
    return 0;
  }
  // X and Y may differ in length, and only points with both can be drawn: 101 points, 101 Y values
  // and 100 X values give 100. A negative point count becomes 0.
  std::size_t n = std::min({static_cast<std::size_t>(std::max(t->yVector->points, 0)), y.size(), x.size()});
  if (xLog != 0 || yLogMode != 0) {
    // Log axes drop the points they cannot show and map the rest: that is
    // worked out in the cache's own memory, never in the store's.
    if (x.data() != c.ownX.data()) c.ownX.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    if (y.data() != c.ownY.data()) c.ownY.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<double>& ox = c.ownX;
    std::vector<double>& oy = c.ownY;
    if (xLog) {
      // Packs the kept points in place; k never passes i, so no value is overwritten before it is
      // read. X values 0, 10, 100 with Y values 5, 6, 7 become X 1, 2 with Y 6, 7. Writing the
      // test as "not above 0" also drops NaN.
      std::size_t k = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (!(ox[i] > 0)) continue;
        ox[k] = std::log10(ox[i]);
        oy[k] = oy[i];
        ++k;
      }
      n = k;
      if (n == 0) {
        if (report) ErrorBox(0, "X data out of range, cannot display on log scale");
        FreeTraceDataCache();
        return 0;
      }
    }
    if (yLogMode != 0) {
      std::size_t k = 0;
      for (std::size_t i = 0; i < n; ++i) {
        double v = oy[i];
        if (v == 0.0) continue;
        if (v < 0) {
          // A positive mode drops negative values, a negative mode shows their size: -100 becomes
          // 2. Zero has no logarithm and is dropped in both.
          if (yLogMode > 0) continue;
          v = -v;
        }
        oy[k] = std::log10(v);
        // X moves along with Y, otherwise the pairs would shift after the first dropped point.
        ox[k] = ox[i];
        ++k;
      }
      n = k;
      if (n == 0) {
        if (report) ErrorBox(0, "Data out of range, cannot display on log scale");
        FreeTraceDataCache();
        return 0;
      }
    }
    x = ox;
    y = oy;
  }
  if (t->thirdVector) {
    // Third values that cannot be read do not fail the load; the trace goes on without them.
    if (ReadDataVector(t->thirdVector, &c.third) < 1) c.third.clear();
  } else {
    c.third.clear();
  }
  // The cache's own vectors can still be longer than n after points were dropped, so the views are
  // cut to the valid front part.
  c.x = x.first(n);
  c.y = y.first(n);
  c.count = static_cast<int>(n);
  // Fewer third values lower only the count; the X and Y views keep their n values.
  if (!c.third.empty()) c.count = std::min<int>(c.count, static_cast<int>(c.third.size()));
  c.index = index;
  c.xVector = t->xVector;
  c.yVector = t->yVector;
  c.thirdVector = t->thirdVector;
  c.xLog = xLog;
  c.yLogMode = yLogMode;
  // A summary is of every value of its vector: it stands for the trace's
  // points only when they are all of them, as they are.
  const bool whole = xLog == 0 && yLogMode == 0 && static_cast<std::size_t>(c.count) == x.size() &&
                     static_cast<std::size_t>(c.count) == y.size();
  c.xSummary = whole ? xSummary : std::nullopt;
  c.ySummary = whole ? ySummary : std::nullopt;
  return 1;
}

void AssignTraceStyle(int index, bool keepOwn) {
  if (index < 0 || index >= Plots().gTraceCount) return;
  TraceRecord* t = Plots().gTraces[index];
  const int plot = std::clamp(t->plotIndex, 0, kMaxPlots - 1);
  // NextTraceStyle is not told a plot, so the trace's plot is made the current one first.
  Plots().gGraphInfo.currentPlot = plot;
  PlotRecord& p = Plots().gPlots[plot];
  if (keepOwn && (t->lineType != 0 || t->marker != 0)) {
    // The trace keeps its style, but the plot's sequence is set to it and moved on by one, so that
    // the next trace continues from there.
    p.nextColourCode = t->colourCode;
    p.nextLineStyle = t->lineType;
    TraceStyle skip;
    NextTraceStyle(&skip);
  } else {
    TraceStyle s;
    NextTraceStyle(&s);
    t->lineType = s.lineType;
    t->colourCode = s.colourCode;
    t->marker = 0;
    t->widthCode = 1;
  }
  // Done last because it overrides the style chosen above: poles and zeros are drawn as markers
  // without a line, told apart by whether the label begins with "ZERO".
  if (t->yVector && t->yVector->analysisKind == kAnalysisPoleZero) {
    t->lineType = 0;
    t->marker = std::strncmp(t->label, "ZERO", 4) == 0 ? 1 : 4;
  }
}

// Sets one X vector for every trace in the list. Null is accepted and leaves the caption empty;
// LoadTraceData then returns 0 for each trace until it has an X vector again.
void ApplyXVariable(DataVector* vector) {
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    Plots().gTraces[i]->xVector = vector;
    MemFree(Plots().gTraces[i]->text1);
    Plots().gTraces[i]->text1 = nullptr;
  }
  AxisRecord& bottom = Plots().gGraphInfo.bottomAxis;
  CopyField(bottom.caption.text, vector ? std::string(vector->name) : std::string());
  // Limits and units set for the previous X variable would not fit the new one.
  bottom.limitsSet = 0;
  bottom.rangeSet = 0;
  bottom.unitMode = kUnitAuto;
  FreeTraceDataCache();
}

}  // namespace qv::viewer
