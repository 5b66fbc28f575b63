/*
 * Gathers the figures of the status dialog from the listing, the data classes and the trace list
 * into one plain structure. It only reads the shared state, so each call gives a fresh snapshot.
 */
#include "viewer/shell/view_status.h"

#include <algorithm>

#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

constexpr std::size_t kBannerShown = 79;

// A class that is not loaded counts as empty, which also keeps the index within the loaded
// classes.
int VectorsOfKind(int dataClass, int kind) {
  return dataClass < Data().gDataClassCount ? Data().gDataClasses[dataClass].kindCounts[kind] : 0;
}

int LongestOfKind(int dataClass, int kind) {
  return dataClass < Data().gDataClassCount ? Data().gDataClasses[dataClass].longestVector[kind] : 0;
}

}  // namespace

ViewStatusInfo FillViewStatusDialog() {
  ViewStatusInfo s;
  const ListingInfo& l = Data().gListingInfo;
  s.title = l.title;
  const std::size_t start = l.bannerLine.find_first_not_of(" *");
  // "**** ABC" starts at 5 and gives "ABC". A rest of one character or none leaves the banner
  // empty, and a long one is cut to 79 characters.
  if (start != std::string::npos && l.bannerLine.size() - start > 1) s.banner = l.bannerLine.substr(start, kBannerShown);
  s.jobTime = l.jobTime;
  s.errorLines = l.errorCount;
  s.warningLines = l.warningCount;
  for (int c = 0; c < kStatusColumns; ++c) {
    const int kind = kStatusColumnKinds[c];
    s.printVectors[c] = VectorsOfKind(kListingDataClass, kind);
    s.saveVectors[c] = VectorsOfKind(kSimulationDataClass, kind);
    s.totalVectors[c] = s.printVectors[c] + s.saveVectors[c];
    // The longer of the two classes, not their sum. The floor of 0 keeps a negative length from
    // turning into a huge unsigned number.
    s.points[c] = static_cast<unsigned long>(
        std::max(0, std::max(LongestOfKind(kListingDataClass, kind), LongestOfKind(kSimulationDataClass, kind))));
  }
  for (int c : {kListingDataClass, kSimulationDataClass})
    if (c < Data().gDataClassCount) s.dataVariables += Data().gDataClasses[c].vectorCount;
  s.traces = Plots().gTraceCount;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord* t = Plots().gTraces[i];
    // Hidden traces still count in the number of traces, but not towards the longest one.
    if (t->state == kTraceHidden || !t->yVector) continue;
    s.longestTrace = std::max(s.longestTrace, t->yVector->points);
  }
  return s;
}

}  // namespace qv::viewer
