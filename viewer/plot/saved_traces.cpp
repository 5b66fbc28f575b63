/*
 * Sets the live trace list aside by swapping its pointer, count and capacity with the saved ones
 * in the chart state, so no record is copied. One list can be saved at a time; saving again frees
 * the earlier one.
 */
#include "viewer/plot/saved_traces.h"

#include <utility>

#include "viewer/data/data_store.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

void SwapWithSaved() {
  ChartState& c = Plots().gCharts;
  std::swap(Plots().gTraces, c.savedTraces);
  std::swap(Plots().gTraceCount, c.savedTraceCount);
  std::swap(Plots().gTraceCapacity, c.savedTraceCapacity);
}

}  // namespace

void SaveTraceList() {
  // Empties the saved slots first, because the swap makes them the live list.
  ReleaseSavedTraceList();
  FreeTraceDataCache();
  SwapWithSaved();
}

void RestoreTraceList() {
  ClearAllPlots();
  SwapWithSaved();
}

void ReleaseSavedTraceList() {
  ChartState& c = Plots().gCharts;
  for (int i = 0; i < c.savedTraceCount; ++i) {
    FreeTraceRecord(c.savedTraces[i]);
    MemFree(c.savedTraces[i]);
  }
  MemFree(c.savedTraces);
  c.savedTraces = nullptr;
  c.savedTraceCount = 0;
  c.savedTraceCapacity = 0;
}

bool TraceListSaved() { return Plots().gCharts.savedTraces != nullptr || Plots().gCharts.savedTraceCount > 0; }

int MakeTracesFromVectors(DataVector* const* vectors, int count) {
  FreeAllTraces();
  if (!GrowTraceList(count)) return 0;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    DataVector* v = vectors[i];
    if (!v) continue;
    TraceRecord* t = NewTraceRecord();
    if (!t) break;
    t->yVector = v;
    // A vector without an X vector is plotted against itself.
    t->xVector = v->xVector ? v->xVector : v;
    CopyField(t->label, std::string(v->name));
    // Nulls leave no gaps: {a, null, b} gives traces 0 and 1, count 2.
    Plots().gTraces[made++] = t;
  }
  Plots().gTraceCount = made;
  return made > 0 || count == 0 ? 1 : 0;
}

}  // namespace qv::viewer
