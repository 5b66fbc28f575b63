/*
 * Switches the traces between one colour per variable and the ordinary style per trace. Turning
 * the format on makes the first trace of a variable the head of a group, recolours the later ones
 * to match and writes the run number into the head's label. Turning it off hands the styles out
 * afresh, and both ways end in PlotSetup.
 */
#include "viewer/plot/monte_carlo_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/data/data_store.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// The colour codes of traces cycle through the twelve trace colour slots.
constexpr int kFirstTraceColour = 16;
// The thirteenth group starts again at colour 16.
constexpr int kTraceColours = 12;

bool SameVariable(const TraceRecord* a, const TraceRecord* b) {
  return a->yVector && b->yVector && std::strcmp(a->yVector->name, b->yVector->name) == 0;
}

// Quadratic over the traces: the outer loop takes a trace without a colour as head, the inner one
// collects its namesakes. A trace without a vector matches nothing and counts one run.
void GroupRuns() {
  ViewerPlots& p = Plots();
  std::vector<bool> coloured(static_cast<std::size_t>(p.gTraceCount), false);
  for (int i = 0; i < p.gTraceCount; ++i) p.gTraces[i]->lineType = 1;
  int next = 0;
  for (int i = 0; i < p.gTraceCount; ++i) {
    if (coloured[static_cast<std::size_t>(i)]) continue;
    TraceRecord* t = p.gTraces[i];
    const int colour = kFirstTraceColour + next++ % kTraceColours;
    t->colourCode = colour;
    coloured[static_cast<std::size_t>(i)] = true;
    int runs = t->yVector ? t->yVector->run : 1;
    for (int j = i + 1; j < p.gTraceCount; ++j) {
      TraceRecord* u = p.gTraces[j];
      if (coloured[static_cast<std::size_t>(j)] || !SameVariable(t, u)) continue;
      u->colourCode = colour;
      coloured[static_cast<std::size_t>(j)] = true;
      // The highest run number goes into the label, not the number of traces found.
      runs = std::max(runs, u->yVector->run);
    }
    std::string name = t->label;
    // "V(OUT)@3" loses its run part before "x50" is appended.
    name = name.substr(0, name.find('@'));
    std::snprintf(t->label, sizeof t->label, "%sx%d", name.c_str(), runs);
  }
}

void UngroupRuns() {
  ViewerPlots& p = Plots();
  // Each plot hands out its styles from the first again.
  for (PlotRecord& plot : p.gPlots) {
    plot.nextColourCode = 0;
    plot.nextLineStyle = 0;
  }
  for (int i = 0; i < p.gTraceCount; ++i) {
    AssignTraceStyle(i, false);
    TraceRecord* t = p.gTraces[i];
    if (t->yVector && t->yVector->run <= 1) std::snprintf(t->label, sizeof t->label, "%s", t->yVector->name);
  }
}

}  // namespace

void ToggleMonteCarloFormat() {
  std::int32_t& on = Plots().gPlotScreen.monteCarloFormat;
  on = on ? 0 : 1;
  if (on)
    GroupRuns();
  else
    UngroupRuns();
  PlotSetup();
}

}  // namespace qv::viewer
