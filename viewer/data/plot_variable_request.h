// A request for curves by name: what an #AUTOPLOT statement, the probe and
// the X variable command ask the plots to show. One request becomes a trace
// for every run that has the variable (AC parts and V(a,b) differences are
// derived on the way); the plots count what it matched.
#pragma once

#include <cstdint>

namespace qv::viewer {

// The plot layer's trace; a request only points at the last one it made.
struct TraceRecord;

struct PlotVariableRequest {
  char variableName[64] = {};
  char traceLabel[64] = {};
  char xNameFilter[64] = {};
  char* expression = nullptr;  // NAME=expression, owned
  char acBaseName[64] = {};
  std::int32_t partCode = -1;
  std::int32_t run = 0;  // 0 every run, n run n, -1 once without a run
  std::int32_t plotIndex = -1;
  std::int32_t matchCount = 0;
  TraceRecord* lastTrace = nullptr;
};

void InitPlotVariableRequest(PlotVariableRequest* request);
void FreePlotVariableRequest(PlotVariableRequest* request);
void CopyPlotVariableRequest(PlotVariableRequest* dst, const PlotVariableRequest* src);

}  // namespace qv::viewer
