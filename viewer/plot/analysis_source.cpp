/*
 * Settles which analysis kind and data class plots work on and stores the pair in gCurrentAnalysis
 * and gCurrentDataClass. SelectAnalysisSource first tables which class holds which kind, then
 * tries to decide without asking, from the active autoplot set-up and the data at hand, and turns
 * to the dialog only when a real choice is left. Choose stores a decision; the histogram attempt
 * and a cancelled dialog may also set the analysis directly.
 */
#include "viewer/plot/analysis_source.h"

#include <vector>

#include "viewer/data/autoplot.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/selection_ui.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// A kind held by both classes counts twice in Sources, so 1 means one kind in one class. ClassFor
// names the listing even for a kind that neither class holds, so Any must be true first.
struct Availability {
  bool class0[kSelectableKinds] = {};
  bool class1[kSelectableKinds] = {};
  bool Any(int k) const { return class0[k] || class1[k]; }
  int Sources() const {
    int n = 0;
    for (int k = 0; k < kSelectableKinds; ++k) n += (class0[k] ? 1 : 0) + (class1[k] ? 1 : 0);
    return n;
  }
  // Binary data first, the listing's tables when the binary data lacks it.
  int ClassFor(int k) const { return class0[k] ? kSimulationDataClass : kListingDataClass; }
};

bool ClassHasKind(int dataClass, int kind) {
  return dataClass < Data().gDataClassCount && Data().gDataClasses[dataClass].kindCounts[kind] > 0;
}

// Whether the active set-up asks for plots of this kind.
bool AutoplotAsksFor(int kind) {
  return Data().gActiveAutoplot.kindVariableCounts[kind] > 0 || Data().gAutoplotSetup.analysis[kind].useCount > 0;
}

int Choose(int kind, int dataClass) {
  Data().gCurrentAnalysis = kind;
  Data().gCurrentDataClass = dataClass;
  return 1;
}

}  // namespace

const char* AnalysisKindRadioText(int kind) {
  static const char* const kTexts[kSelectableKinds] = {
      "&OTHER Data", "&DC Sweep", "&TRANSIENT", "&AC Sweep/FFT/Other Complex Data ",
      "&NOISE",      "D&ISTORTION", "POLE-&ZERO", ".FOURier/.FRA"};
  return kind >= 0 && kind < kSelectableKinds ? kTexts[kind] : "";
}

int SelectAnalysisSource(int mode) {
  const bool anyData = (Data().gDataClassCount > kSimulationDataClass && Data().gDataClasses[kSimulationDataClass].vectorCount > 0) ||
                       (Data().gDataClassCount > kListingDataClass && Data().gDataClasses[kListingDataClass].vectorCount > 0);
  if (!anyData) {
    InfoBox("No data available");
    return -1;
  }
  Availability a;
  for (int k = 0; k < kSelectableKinds; ++k) {
    a.class0[k] = ClassHasKind(kSimulationDataClass, k);
    a.class1[k] = ClassHasKind(kListingDataClass, k);
  }
  // Pole-zero data alone is chosen without asking, even for a menu command.
  if (a.Sources() == 1 && a.Any(kAnalysisPoleZero)) return Choose(kAnalysisPoleZero, a.ClassFor(kAnalysisPoleZero));

  // AC plots made by FFT come from transient data.
  if (Data().gActiveAutoplot.fftFlags[kAnalysisAc] && Data().gActiveAutoplot.kindVariableCounts[kAnalysisAc] > 0) {
    // Only the table changes: AC becomes selectable although the class may hold just transient
    // vectors.
    a.class0[kAnalysisAc] = a.class0[kAnalysisAc] || a.class0[kAnalysisTransient];
    a.class1[kAnalysisAc] = a.class1[kAnalysisAc] || a.class1[kAnalysisTransient];
  }

  if (mode == kSelectLoading) {
    std::vector<int> counted;
    for (int k = 0; k < kSelectableKinds; ++k)
      if (AutoplotAsksFor(k) && a.Any(k)) counted.push_back(k);
    const bool requested = !counted.empty();
    if (requested && Data().gListingInfo.fraTables && a.class1[kAnalysisFourier])
      return Choose(kAnalysisFourier, kListingDataClass);
    if (!requested)
      for (int k = 0; k < kSelectableKinds; ++k)
        if (a.Any(k)) counted.push_back(k);
    const bool hasOther = !counted.empty() && counted.front() == kAnalysisOther;
    if (counted.size() >= 2 && hasOther) {
      // With just OTHER and TRANSIENT, OTHER is taken when its variable check gives more than 0
      // and TRANSIENT otherwise; with three kinds or more OTHER is dropped either way.
      if (CheckAutoplotVariables(kAnalysisOther, a.ClassFor(kAnalysisOther)) > 0) {
        if (counted.size() == 2) return Choose(kAnalysisOther, a.ClassFor(kAnalysisOther));
      }
      // OTHER yields to the analyses named after it.
      counted.erase(counted.begin());
    }
    // With a set-up request the lowest remaining kind wins; without one, two or more kinds are
    // left to the steps below.
    if (counted.size() == 1 || (requested && !counted.empty()))
      return Choose(counted.front(), a.ClassFor(counted.front()));
  }

  AnalysisSourceChoice choice;
  choice.title = mode == kSelectInteractive ? "Select Analysis/Data Source" : "Select Autoplot Analysis/Data Source";
  int enabled = 0;
  int firstEnabled = -1;
  for (int k = 0; k < kSelectableKinds; ++k) {
    choice.inClass0[k] = a.class0[k];
    choice.inClass1[k] = a.class1[k];
    bool on = a.Any(k);
    // In the autoplot modes a kind the set-up does not ask for is offered only from the listing's
    // tables.
    if (mode != kSelectInteractive && !AutoplotAsksFor(k)) on = a.class1[k];
    choice.kindEnabled[k] = on;
    if (on) {
      ++enabled;
      if (firstEnabled < 0) firstEnabled = k;
    }
  }
  if (enabled == 0) {
    // Auto plot on data that no autoplot set-up asks for and no listing
    // table holds: the command says so instead of doing nothing.
    if (mode == kSelectAutoplot) InfoBox("No auto plot data available - use Probe option");
    return 0;
  }
  int preselected = firstEnabled;
  // The current analysis is preferred if it is enabled, then AC if no analysis is set yet, then
  // the first enabled kind.
  if (Data().gCurrentAnalysis < 0 && choice.kindEnabled[kAnalysisAc]) preselected = kAnalysisAc;
  if (Data().gCurrentAnalysis >= 0 && Data().gCurrentAnalysis < kSelectableKinds && choice.kindEnabled[Data().gCurrentAnalysis])
    preselected = Data().gCurrentAnalysis;
  choice.kind = preselected;
  choice.dataClass = a.ClassFor(preselected);
  // One kind in one class needs no dialog; one kind in both classes still leaves the class to
  // pick.
  if (enabled == 1 && a.class0[firstEnabled] != a.class1[firstEnabled]) return Choose(firstEnabled, a.ClassFor(firstEnabled));

  // The histogram is tried on the listing's OTHER data; a grown trace count shows that it worked,
  // otherwise the earlier selection is put back.
  if (mode == kSelectLoading && Data().gActiveAutoplot.chartKind == kAutoplotHistogram &&
      choice.kindEnabled[kAnalysisOther] && a.class1[kAnalysisOther]) {
    const int previousKind = Data().gCurrentAnalysis;
    const int previousClass = Data().gCurrentDataClass;
    Data().gCurrentAnalysis = kAnalysisOther;
    Data().gCurrentDataClass = kListingDataClass;
    const int before = Plots().gTraceCount;
    SelectAutoplotVariables();
    if (Plots().gTraceCount > before) return 1;
    Data().gCurrentAnalysis = previousKind;
    Data().gCurrentDataClass = previousClass;
  }

  SelectionUi* ui = CurrentSelectionUi();
  if (ui && ui->ChooseAnalysisSource(choice) && choice.kind >= 0 && choice.kind < kSelectableKinds &&
      choice.kindEnabled[choice.kind]) {
    int dataClass = choice.dataClass == kListingDataClass ? kListingDataClass : kSimulationDataClass;
    // The answer may name a class without the kind, so it is moved to the class that holds it.
    if (dataClass == kSimulationDataClass && !a.class0[choice.kind]) dataClass = kListingDataClass;
    if (dataClass == kListingDataClass && !a.class1[choice.kind]) dataClass = kSimulationDataClass;
    return Choose(choice.kind, dataClass);
  }
  // A cancelled first choice still leaves an analysis set, while 0 tells the caller that none was
  // chosen.
  if (Data().gCurrentAnalysis < 0) Data().gCurrentAnalysis = preselected;
  return 0;
}

}  // namespace qv::viewer
