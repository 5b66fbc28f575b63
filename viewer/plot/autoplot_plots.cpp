/*
 * Makes one request per wanted variable, loads the requests as traces, and turns the traces into a
 * chart or laid-out plots. AutoplotCommand has the analysis chosen and clears the old plots before
 * LoadAutoplotOrSetup calls LoadAutoplotData and, on -1, runs the plot set-up. The steps talk
 * through the shared Data() and Plots() state: the current analysis and data class decide what is
 * loaded, and the trace count decides whether loading is needed at all.
 */
#include "viewer/plot/autoplot_plots.h"

#include <cstring>
#include <vector>

#include "viewer/data/autoplot.h"
#include "viewer/data/data_store.h"
#include "viewer/data/status_message.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/fft_view.h"
#include "viewer/plot/histogram_view.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// Requests that free their expressions.
class RequestList {
 public:
  // Freeing here covers the early returns of SelectAutoplotVariables as well as its normal end.
  ~RequestList() {
    for (PlotVariableRequest& r : requests_) FreePlotVariableRequest(&r);
  }
  // The reference holds only until the next Add, because the vector may move its elements when it
  // grows.
  PlotVariableRequest& Add() {
    requests_.emplace_back();
    InitPlotVariableRequest(&requests_.back());
    return requests_.back();
  }
  PlotVariableRequest* data() { return requests_.data(); }
  int size() const { return static_cast<int>(requests_.size()); }
  std::vector<PlotVariableRequest>& all() { return requests_; }
  void ResetMatches() {
    for (PlotVariableRequest& r : requests_) r.matchCount = 0;
  }

 private:
  std::vector<PlotVariableRequest> requests_;
};

// Both indexes are checked before use, so SetupDataClass can pass the current class without
// testing it first.
bool ClassHasKind(int dataClass, int kind) {
  return dataClass >= 0 && dataClass < Data().gDataClassCount && kind >= 0 && kind < kAnalysisKindSlots &&
         Data().gDataClasses[dataClass].kindCounts[kind] > 0;
}

int SetupVariableCount(int kind) {
  return kind >= 0 && kind < kAnalysisKindSlots ? Data().gActiveAutoplot.kindVariableCounts[kind] : 0;
}

// One request per set-up variable of the kind (or of every kind), at most n.
void SetupRequests(int kind, int n, RequestList* list) {
  for (const AutoplotVariable* v = Data().gActiveAutoplot.head; v && list->size() < n; v = v->next) {
    if (v->analysisKind != kind && v->analysisKind != -1) continue;
    PlotVariableRequest& r = list->Add();
    CopyPlotVariableRequest(&r, &v->request);
    // The copy brings along the match results of the set-up's own request; a new load must start
    // without them.
    r.matchCount = 0;
    r.lastTrace = nullptr;
  }
}

// One request per listing table vector of the kind (the first run, with X
// values), at most n.
void ListingRequests(int kind, int n, RequestList* list) {
  if (kListingDataClass >= Data().gDataClassCount) return;
  const DataClass& c = Data().gDataClasses[kListingDataClass];
  int visited = 0;
  // Skipped vectors count as visited too, so the walk never goes further than the class's vector
  // count, even if the links go on.
  for (const DataVector* v = c.first; v && visited < c.vectorCount && list->size() < n; v = v->next, ++visited) {
    // Runs 0 and 1 both pass; run 2 and later are left out.
    if (v->analysisKind != kind || v->run > 1 || !v->xVector) continue;
    PlotVariableRequest& r = list->Add();
    CopyField(r.variableName, v->name);
  }
}

// The data class the set-up's variables are loaded from.
int SetupDataClass(int kind) {
  // The order is the preference: the current class wins, then the simulation data, then the
  // listing. A result of -1 means that none of them holds this kind.
  if (ClassHasKind(Data().gCurrentDataClass, kind)) return Data().gCurrentDataClass;
  if (ClassHasKind(kSimulationDataClass, kind)) return kSimulationDataClass;
  if (ClassHasKind(kListingDataClass, kind)) return kListingDataClass;
  return -1;
}

// Kind -1, used for the listing's tables, leaves a blank X request, so that no X choice of an
// earlier autoplot carries over.
void UseXRequest(int kind) {
  FreePlotVariableRequest(&Plots().gXVariableRequest);
  InitPlotVariableRequest(&Plots().gXVariableRequest);
  if (kind >= 0 && kind < kAnalysisKindSlots) CopyPlotVariableRequest(&Plots().gXVariableRequest, &Data().gActiveAutoplot.xRequests[kind]);
  Plots().gXVariableRequest.matchCount = 0;
  Plots().gXVariableRequest.lastTrace = nullptr;
}

// Names the set-up's expression variables after the vectors they made, so
// the next autoplot finds them by name.
void RememberExpressionNames(int kind, RequestList* list) {
  for (PlotVariableRequest& r : list->all()) {
    if (!r.expression) continue;
    // Variables are matched by the text of their expression. The search stops at the first match,
    // and a name that is already there is kept.
    for (AutoplotVariable* v = Data().gActiveAutoplot.head; v; v = v->next) {
      if (v->analysisKind != kind && v->analysisKind != -1) continue;
      if (!v->request.expression || std::strcmp(v->request.expression, r.expression) != 0) continue;
      if (!v->request.variableName[0]) CopyField(v->request.variableName, r.variableName);
      break;
    }
  }
  // The kind is not checked here; SelectAutoplotVariables has already turned away those outside
  // the array.
  PlotVariableRequest& x = Data().gActiveAutoplot.xRequests[kind];
  if (Plots().gXVariableRequest.expression && !x.variableName[0]) CopyField(x.variableName, Plots().gXVariableRequest.variableName);
}

}  // namespace

int SelectAutoplotVariables() {
  const int kind = Data().gCurrentAnalysis;
  if (kind < 0 || kind >= kAnalysisKindSlots) return 0;
  ShowStatusMessage("Select autoplot variables...");
  const int setupCount = SetupVariableCount(kind);
  const int listingCount =
      kListingDataClass < Data().gDataClassCount ? Data().gDataClasses[kListingDataClass].kindCounts[kind] : 0;
  // Set-up variables take precedence: with 3 of them and 12 listing vectors, n is 3 and only the
  // set-up's are requested.
  const int n = setupCount > 0 ? setupCount : listingCount;
  if (n < 1) {
    // Without simulation data of this kind there is nothing to plot; with it, only the choice of
    // variables is lacking, so the message points to the probe.
    if (!ClassHasKind(kSimulationDataClass, kind))
      InfoBox("No data available");
    else
      InfoBox("No auto plot data available - use Probe option");
    CloseStatusWindow();
    return 0;
  }
  RequestList requests;
  int dataClass = Data().gCurrentDataClass;
  if (setupCount > 0) {
    dataClass = SetupDataClass(kind);
    if (dataClass < 0) {
      InfoBox("#AUTOPLOT data not available");
      CloseStatusWindow();
      return 0;
    }
    SetupRequests(kind, n, &requests);
    UseXRequest(kind);
  } else {
    // The names come from the listing but are looked up in the current class; the listing takes
    // over only when that class is out of range.
    if (dataClass < 0 || dataClass >= Data().gDataClassCount) dataClass = kListingDataClass;
    ListingRequests(kind, n, &requests);
    UseXRequest(-1);
  }
  UpdateStatusText("Autoplot select %d variables...", requests.size());
  int loaded = LoadPlotVariables(requests.data(), requests.size(), dataClass);
  if (loaded < requests.size() && setupCount > 0 && dataClass == kSimulationDataClass &&
      ClassHasKind(kListingDataClass, kind)) {
    // What the binary data lacks may be in the listing's tables.
    const int more = LoadPlotVariables(requests.data(), requests.size(), kListingDataClass);
    // One trace from the listing is enough to make it the current class. With 5 requests, 3 loaded
    // from the binary data and 2 here, loaded becomes 5 and the listing is current.
    if (more > 0) dataClass = kListingDataClass;
    loaded += more;
  }
  if (loaded == 0) InfoBox("Selected autoplot analysis/data not available");
  UpdateStatusText("Autoplot %d variables selected", loaded);
  Data().gCurrentDataClass = dataClass;
  if (setupCount > 0) RememberExpressionNames(kind, &requests);
  CloseStatusWindow();
  return loaded;
}

int CheckAutoplotVariables(int kind, int dataClass) {
  const int n = SetupVariableCount(kind);
  if (n < 1) return 0;
  RequestList requests;
  SetupRequests(kind, n, &requests);
  const int savedKind = Data().gCurrentAnalysis;
  // The kind reaches CheckPlotVariables through the current analysis, which is therefore borrowed
  // for the calls and put back before returning.
  Data().gCurrentAnalysis = kind;
  int found = CheckPlotVariables(requests.data(), requests.size(), dataClass);
  if (found < requests.size() && dataClass == kSimulationDataClass && ClassHasKind(kListingDataClass, kind))
    found += CheckPlotVariables(requests.data(), requests.size(), kListingDataClass);
  Data().gCurrentAnalysis = savedKind;
  return found;
}

int LoadAutoplotData() {
  // A positive result ends the work before the status window is opened, so there is nothing to
  // close.
  if (Data().gCurrentAnalysis == kAnalysisAc && AutoplotFft() > 0) return 1;
  ShowStatusMessage("Loading autoplot data...");
  if (Data().gCurrentAnalysis == kAnalysisPoleZero) {
    // Traces that are already loaded are kept; only the view flag is then set.
    if (Plots().gTraceCount == 0) PlotPolesZeros();
    Plots().gPoleZeroView = true;
  } else if (Plots().gTraceCount == 0) {
    // A Smith chart plots the complex vectors themselves.
    const bool complexTraces = Plots().gComplexTraces;
    if (Data().gActiveAutoplot.chartKind == kAutoplotSmith) Plots().gComplexTraces = true;
    SelectAutoplotVariables();
    // Restored whether or not anything was loaded, so the setting lasts for this one load.
    Plots().gComplexTraces = complexTraces;
  }
  UpdateStatusText("Autoplot data loaded count %d", Plots().gTraceCount);
  if (Plots().gTraceCount == 0) {
    CloseStatusWindow();
    return 0;
  }
  UpdateStatusText("Initializing plot...");
  // This resets the graph, so it must come before the label mode and the layout below.
  MakePlotTitleLine();
  int result = -1;
  // A chart that yields nothing falls through to ordinary plots, and the result stays -1 to ask
  // for the plot set-up.
  if (Data().gActiveAutoplot.chartKind == kAutoplotSmith && AutoplotSmithChart(0) > 0) {
    result = 1;
  } else if (Data().gActiveAutoplot.chartKind == kAutoplotHistogram && AutoplotHistogram() > 0) {
    result = 1;
  } else {
    if (Plots().gPoleZeroView) Plots().gGraphInfo.labelTraceMode = 0;
    LayoutPlots();
  }
  CloseStatusWindow();
  return result;
}

int LoadAutoplotOrSetup(int) {
  const int result = LoadAutoplotData();
  if (result == -1) {
    // AutoplotCommand compares these two on its next run to decide whether the axis options still
    // fit. They are not updated when a chart was built.
    Data().gAutoplotSetup.lastAnalysis = Data().gCurrentAnalysis;
    Data().gAutoplotSetup.lastChartKind = Data().gActiveAutoplot.chartKind;
    PlotSetup();
  }
  return result;
}

void AutoplotCommand() {
  // Freeing comes before committing; the other way round it would take away the set-up just
  // committed.
  if (Data().gActiveAutoplotUsedUp) FreeActiveAutoplot();
  const int committed = CommitAutoplotSetup();
  // The plots shown go only once an analysis was chosen: a cancelled choice
  // leaves them as they were.
  if (SelectAnalysisSource(kSelectAutoplot) <= 0) return;
  // The old traces have to go first, since LoadAutoplotData loads variables only while the trace
  // count is 0.
  ClearAllPlots();
  ResetPlotState();
  Plots().gPoleZeroView = false;
  // Unless a set-up was just committed, options made for another analysis or chart kind are
  // dropped. After AC plots, a pole-zero plot clears them, while AC again with the same chart kind
  // keeps them.
  if (committed == 0 && (Data().gCurrentAnalysis != Data().gAutoplotSetup.lastAnalysis ||
                         Data().gActiveAutoplot.chartKind != Data().gAutoplotSetup.lastChartKind))
    ClearActiveAxisOptions();
  // Applied before loading, because the plot set-up already runs inside the call below.
  ApplyAutoplotAxisOptions();
  LoadAutoplotOrSetup(0);
}

}  // namespace qv::viewer
