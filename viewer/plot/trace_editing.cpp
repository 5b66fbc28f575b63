#include "viewer/plot/trace_editing.h"

#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/variable_selection.h"

namespace qv::viewer {

void DeleteTrace(int index) {
  ViewerPlots& p = Plots();
  if (index < 0 || index >= p.gTraceCount) return;
  FreeTraceRecord(p.gTraces[index]);
  MemFree(p.gTraces[index]);
  for (int i = index; i + 1 < p.gTraceCount; ++i) p.gTraces[i] = p.gTraces[i + 1];
  p.gTraces[--p.gTraceCount] = nullptr;
  FreeTraceDataCache();
}

int FindFirstTraceOfPlot(int plot) {
  for (int i = 0; i < Plots().gTraceCount; ++i)
    if (Plots().gTraces[i]->plotIndex == plot) return i;
  return 0;
}

int AddTracesCommand(int target) {
  // Only the absence of any data ends the command; a cancelled choice goes
  // on with the analysis shown.
  if (SelectAnalysisSource(kSelectInteractive) < 0) return 0;
  const int before = Plots().gTraceCount;
  const int oldPlots = Plots().gGraphInfo.plotCount;
  // A Smith chart plots complex vectors whole.
  const bool smith = Plots().gPlotScreen.smithShown != 0;
  const bool complexTraces = Plots().gComplexTraces;
  if (smith) Plots().gComplexTraces = true;
  SelectPlotVariables("SELECT ADD TRACES VARIABLES", target);
  Plots().gComplexTraces = complexTraces;
  if (Plots().gTraceCount == 0) {
    Plots().gGraphInfo.plotCount = 0;
    return 0;
  }
  if (Plots().gTraceCount <= before) return 0;
  if (Plots().gXVariable)
    for (int i = before; i < Plots().gTraceCount; ++i) Plots().gTraces[i]->xVector = Plots().gXVariable;
  if (smith) {
    // The new traces join the chart as reflection coefficients; those that
    // cannot be converted were reported and are left out.
    if (AutoplotSmithChart(before) > 0) return 1;
    while (Plots().gTraceCount > before) DeleteTrace(Plots().gTraceCount - 1);
    return 0;
  }
  for (int plot = oldPlots; plot < kMaxPlots; ++plot) ResetPlotRecord(plot);
  AssignTracesToPlots();
  for (int plot = oldPlots; plot < Plots().gGraphInfo.plotCount; ++plot) MakeGraphTitle(plot, -1);
  for (int i = before; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  PlotSetup();
  return 1;
}

}  // namespace qv::viewer
