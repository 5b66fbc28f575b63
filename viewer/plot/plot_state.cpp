#include "viewer/plot/plot_state.h"

#include "viewer/data/autoplot.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/plot/saved_traces.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// The program's own objects; tests swap in fresh ones with ScopedViewerState.
ViewerPlots gProgramPlots;
ViewerSession gProgramSession;

ViewerPlots* gPlots = &gProgramPlots;
ViewerSession* gSession = &gProgramSession;

// What the objects in use own outside themselves: traces, vector records,
// scratch and staging files, and the directive and set-up lists.
void ReleaseViewerState() {
  // The traces first: they point into the data store's vectors.
  ClearTraceList();
  ReleaseSavedTraceList();
  ResetDataStore();
  for (int slot = 0; slot < kTempSlots; ++slot) DeleteTempDataFile(slot);
  FreeDeferredDirectives();
  FreeAutoplotSetup();
  FreeActiveAutoplot();
  FreePlotVariableRequest(&Plots().gXVariableRequest);
}

}  // namespace

ViewerPlots& Plots() { return *gPlots; }
ViewerSession& Session() { return *gSession; }

ScopedViewerState::ScopedViewerState()
    : data_(std::make_unique<ViewerData>()),
      plots_(std::make_unique<ViewerPlots>()),
      session_(std::make_unique<ViewerSession>()),
      previous_data_(SwapViewerData(data_.get())),
      previous_plots_(gPlots),
      previous_session_(gSession) {
  gPlots = plots_.get();
  gSession = session_.get();
}

ScopedViewerState::~ScopedViewerState() {
  // Nothing a test made outlives it: no file is left behind and nothing
  // leaks.
  ReleaseViewerState();
  SwapViewerData(previous_data_);
  gPlots = previous_plots_;
  gSession = previous_session_;
}

}  // namespace qv::viewer
