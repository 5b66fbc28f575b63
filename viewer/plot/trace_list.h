// The viewer's list of plot traces; every trace points into the data store,
// so the list is cleared before the store lets its vectors go.
//
// A trace is one curve: a Y vector drawn against an X vector in one of the
// plots, with its label and style. Commands ask for curves by name through
// PlotVariableRequest (viewer/data/plot_variable_request.h); one request
// becomes a trace for every run that has the variable. Values are never
// kept per trace: the trace data cache holds the one trace being drawn or
// measured.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "viewer/data/plot_variable_request.h"
#include "viewer/data/value_summary.h"

namespace qv::viewer {

struct DataVector;

inline constexpr int kMaxTraces = 100000;
inline constexpr int kTraceLabelSize = 64;

enum TraceState : int { kTraceHidden = -1, kTraceNormal = 0, kTraceHighlighted = 1, kTraceDeleting = 2 };

struct TraceRecord {
  DataVector* yVector = nullptr;
  DataVector* xVector = nullptr;
  DataVector* thirdVector = nullptr;
  char label[kTraceLabelSize] = {};
  char* text1 = nullptr;  // the X quantity's name where the X vector's is not shown
  char* text2 = nullptr;  // the third quantity's name
  std::int32_t state = kTraceNormal;
  std::int32_t plotIndex = -1;
  std::int32_t reserved = 0;
  std::int32_t lineType = 0;   // 0 Blank, 1 Solid, 2..9 dash patterns
  std::int32_t colourCode = 0; // 0..15 fixed colours, 16..27 trace colour slots
  std::int32_t marker = 0;     // 0 None .. 11 Vertical line nonzero
  std::int32_t widthCode = 1;  // 0 Thin, 1 Normal, 2 x2, 3 x3, 4 x5, 5 x7
  double reservedDouble = 0.0;
  double digitalOffset = 0.0;
  std::int32_t reserved3[3] = {};
  double* arrays[3] = {};  // owned (MemAlloc)
};

// The points of the trace drawn or measured last. x and y show the values
// where the data store holds them in memory, so a redraw reads the store's
// own memory instead of a copy of every trace; values read from the scratch
// file, or thinned and mapped for log axes, are kept in ownX and ownY, whose
// memory serves the next trace again. A view stays good until the store
// changes: readers load the trace (LoadTraceData) before they read it.
struct TraceCache {
  int index = -1;
  int count = 0;
  std::span<const double> x;
  std::span<const double> y;
  std::vector<double> third;
  std::vector<double> ownX;
  std::vector<double> ownY;
  DataVector* xVector = nullptr;
  DataVector* yVector = nullptr;
  DataVector* thirdVector = nullptr;
  int xLog = 0;
  int yLogMode = 0;
  // What the reader of the store's values learnt of x and y, when both are
  // views of whole real vectors that it summarised.
  std::optional<ValueSummary> xSummary;
  std::optional<ValueSummary> ySummary;
};

void InitTraceRecord(TraceRecord* trace);
TraceRecord* NewTraceRecord();
void FreeTraceRecord(TraceRecord* trace);
void CopyTraceRecord(TraceRecord* dst, const TraceRecord* src);
void FreeAllTraces();
// Frees every trace and the list, empties the cache, forgets the X variable.
void ClearTraceList();
int GrowTraceList(int n);

int LoadPlotVariables(PlotVariableRequest* requests, int n, int dataClass);
int CheckPlotVariables(const PlotVariableRequest* requests, int n, int dataClass);
DataVector* FindRequestVectors(PlotVariableRequest* request, int dataClass, bool countOnly);
DataVector* FindTraceRunVector(TraceRecord* trace, int run);
// Appends the vector's run suffix (VectorRunSuffix) to a trace label.
void AppendRunSuffix(const DataVector* vector, TraceRecord* trace);

int LoadTraceData(int index, int xLog, int yLogMode, bool report);
void FreeTraceDataCache();

void AssignTraceStyle(int index, bool keepOwn);
void ApplyXVariable(DataVector* vector);

}  // namespace qv::viewer
