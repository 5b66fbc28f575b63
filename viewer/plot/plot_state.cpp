#include "viewer/plot/plot_state.h"

namespace qv::viewer {

namespace {

// The program's own objects; tests swap in fresh ones with ScopedViewerState.
ViewerPlots gProgramPlots;
ViewerSession gProgramSession;

ViewerPlots* gPlots = &gProgramPlots;
ViewerSession* gSession = &gProgramSession;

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
  SwapViewerData(previous_data_);
  gPlots = previous_plots_;
  gSession = previous_session_;
}

}  // namespace qv::viewer
