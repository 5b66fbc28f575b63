/*
 * Sets up, frees and copies a curve request, whose expression is its one separately allocated
 * member.
 */
#include "viewer/data/plot_variable_request.h"

#include <cstring>

#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_memory.h"

namespace qv::viewer {

// Overwrites the expression pointer without freeing it, so a request already in use goes through
// FreePlotVariableRequest first.
void InitPlotVariableRequest(PlotVariableRequest* request) {
  request->variableName[0] = '\0';
  request->traceLabel[0] = '\0';
  request->xNameFilter[0] = '\0';
  request->expression = nullptr;
  request->acBaseName[0] = '\0';
  request->partCode = -1;
  request->run = 0;
  request->plotIndex = -1;
  request->matchCount = 0;
  request->lastTrace = nullptr;
}

void FreePlotVariableRequest(PlotVariableRequest* request) {
  MemFree(request->expression);
  request->expression = nullptr;
}

void CopyPlotVariableRequest(PlotVariableRequest* dst, const PlotVariableRequest* src) {
  // A self-copy would otherwise replace the expression pointer with a duplicate of itself and lose
  // the first string.
  if (dst == src) return;
  std::memcpy(dst->variableName, src->variableName, sizeof dst->variableName);
  std::memcpy(dst->traceLabel, src->traceLabel, sizeof dst->traceLabel);
  std::memcpy(dst->xNameFilter, src->xNameFilter, sizeof dst->xNameFilter);
  std::memcpy(dst->acBaseName, src->acBaseName, sizeof dst->acBaseName);
  dst->partCode = src->partCode;
  dst->run = src->run;
  dst->plotIndex = src->plotIndex;
  dst->matchCount = src->matchCount;
  dst->lastTrace = src->lastTrace;
  // Each request gets its own string, so both can be freed independently; dst must own none on
  // entry.
  dst->expression = DuplicateString(src->expression);
}

}  // namespace qv::viewer
