// Autoplot set-ups: the graphs the waveform viewer draws as soon as it has
// loaded a simulation's results, and the post-processor directives option.
//
// The schematic keeps up to 32 graph set-ups, each with its own trace lines.
// Both records are stored whole in the schematic file's ">PLOT BLOCK<"
// (680 and 192 bytes; the trace array words of a graph are memory-only but
// stored anyway), each trace followed by its variables as the named list
// "PLOTVARSTART".
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/setup_read_codes.h"

struct SchematicDocument;

constexpr int kMaxAutoplotGraphs = 32;
constexpr int kAutoplotGraphSize = 680;
constexpr int kAutoplotTraceSize = 192;
// Every table entry owns room for 12 traces plus the growth step of 4 from
// start-up on.
constexpr int kInitialAutoplotTraces = 12;
constexpr int kAutoplotTraceGrowth = 4;

struct AutoplotTraceSetup {
  std::int32_t enabled = 1;
  char description[64] = {};
  std::int32_t descriptionTyped = 0;  // 1: typed by the user, also written as a comment
  std::int32_t plotNumber = 0;        // 0 auto sort, 1..8
  std::int32_t reserved76 = 0;
  std::int32_t yLog = 0;
  std::int32_t yRangeFixed = 0;
  double yMin = 0, yMax = 0, yTick = 0;
  char yLabel[64] = {};
  VariableList variables;  // one entry per line of the trace dialog
  std::int32_t reserved188 = 0;
};

struct AutoplotGraphSetup {
  std::int32_t enabled = 1;
  char reservedText4[128] = {};
  std::int32_t chartKind = 0;  // 0 auto, 1 Smith chart, 2 histogram, 3 FFT
  std::int32_t analysis = 0;   // 0 any, 1 DC, 2 TRAN, 3 AC, 4 NOISE, 5 DISTO, 6 FOUR, 7 OTHER
  std::int32_t axisScale = 0;  // 0 auto, 1 X-log, 2 Y-log, 3 log-log
  std::int32_t xRangeFixed = 0;
  double xMin = 0, xMax = 0, xTick = 0;
  std::int32_t reserved176 = 0;
  double reservedRange[3] = {};
  char xVariable[64] = {};
  char xLabel[64] = {};
  char reservedText336[64] = {};
  char reservedText400[128] = {};
  char reservedText528[128] = {};
  std::int32_t reserved656[2] = {};
  std::int32_t traceCount = 0;
  std::int32_t currentTrace = 0;
  std::int32_t traceCapacity = 0;  // memory only: entries of traces
  AutoplotTraceSetup* traces = nullptr;
};

void InitAutoplotTrace(AutoplotTraceSetup* trace);
// Frees the variables and initialises the trace again.
void ClearAutoplotTrace(AutoplotTraceSetup* trace);
// Makes the graph's trace array hold at least n traces (new room n + 4, every
// entry initialised, the traces in use moved); false when out of memory
// (the graph unchanged).
bool ReserveAutoplotTraces(AutoplotGraphSetup* graph, int n);
// Every field to its default except trace room and array.
void ResetAutoplotGraphFields(AutoplotGraphSetup* graph);
// Clears the traces in use, then ResetAutoplotGraphFields.
void ClearAutoplotGraph(AutoplotGraphSetup* graph);
// Fields reset and a fresh array for 12 traces: false when out of memory
// (the graph then has no array; the caller says "Cannot initialize autoplot
// graph setup").
constexpr const char* kAutoplotInitFailedText = "Cannot initialize autoplot graph setup";
bool InitAutoplotGraph(AutoplotGraphSetup* graph);
// Start-up: state -1, no set-ups, every entry with its own trace array; the
// number of entries left without one.
int InitAutoplotGraphs(SchematicDocument& document);
// Frees every entry's trace array (and the traces' variables), leaving the
// entries without one.
void FreeAutoplotTraces(SchematicDocument& document);
// Set-up reset: the set-ups in use cleared, state -1, no set-ups.
void ClearAutoplotGraphs(SchematicDocument& document);

void ClearPostDirectivesState(SchematicDocument& document);  // start-up: state 0
void ResetPostDirectivesState(SchematicDocument& document);  // set-up reset: state -1

// Record images. The graph reader keeps the graph's trace room and array;
// the trace reader keeps the trace's variables.
std::vector<std::uint8_t> AutoplotGraphImage(const AutoplotGraphSetup& graph);
void ReadAutoplotGraphImage(qv::ByteReader& in, AutoplotGraphSetup* graph);
std::vector<std::uint8_t> AutoplotTraceImage(const AutoplotTraceSetup& trace);
void ReadAutoplotTraceImage(qv::ByteReader& in, AutoplotTraceSetup* trace);

// The document's ">PLOT BLOCK<". The writer gives kWriteOk or the code of
// the failing part; the reader runs after the set-up reset and gives kReadOk
// or the code of what it could not read (a stored current set-up outside
// those in use becomes 0).
simset_err::WriteCode WritePlotBlock(std::FILE* file, const SchematicDocument& document);
simset_err::ReadCode ReadPlotBlock(std::FILE* file, SchematicDocument& document);
