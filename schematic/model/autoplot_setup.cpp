/*
 * Manages the plot set-ups of a document, from their memory to their form on disk. Each graph owns
 * a growing array of traces, and each trace owns a variable list; the init functions set fields
 * without freeing, while the clear functions release lists first. Two field tables describe the
 * fixed-size record images and serve both directions. WritePlotBlock and ReadPlotBlock use them to
 * store a marker, the document's counters, then each graph followed by its traces and their lists.
 */
#include "schematic/model/autoplot_setup.h"

#include <cstring>

#include "common/spice_number.h"
#include "schematic/model/memory.h"
#include "schematic/model/record_image_fields.h"
#include "schematic/model/schematic_state.h"

namespace {

constexpr double kUnset = qv::kUndefinedValue;
constexpr const char* kPlotBlockMarker = ">PLOT BLOCK<";
constexpr const char* kPlotListName = "PLOTVARSTART";

// Taking the array by reference makes its full size part of the type, so the whole field is zeroed
// and a bare pointer does not compile.
template <std::size_t N>
void ClearText(char (&text)[N]) {
  std::memset(text, 0, N);
}

// Measures by seeking to the end and back, so the caller's position is kept. A stream that cannot
// tell or seek gives -1, which the reader takes as size unknown.
long RemainingBytes(std::FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end < here ? 0 : end - here;
}

// Reads a whole record image from the file; false on a short read.
bool ReadImage(std::FILE* file, std::vector<std::uint8_t>* bytes, std::size_t size) {
  bytes->assign(size, 0);
  return qv::ReadFileBytes(file, bytes->data(), size);
}

}  // namespace

// Existing variables are not freed here. A trace that owns a list must go through
// ClearAutoplotTrace, or the list is lost.
void InitAutoplotTrace(AutoplotTraceSetup* t) {
  t->enabled = 1;
  ClearText(t->description);
  t->descriptionTyped = t->plotNumber = t->reserved76 = t->yLog = t->yRangeFixed = 0;
  t->yMin = t->yMax = t->yTick = kUnset;
  ClearText(t->yLabel);
  ClearVariableList(&t->variables);
  t->reserved188 = 0;
}

void ClearAutoplotTrace(AutoplotTraceSetup* t) {
  FreeVariableList(&t->variables);
  InitAutoplotTrace(t);
}

bool ReserveAutoplotTraces(AutoplotGraphSetup* g, int n) {
  // An array that is already large enough is kept as it is; the room never shrinks.
  if (g->traceCapacity >= n && g->traces) return true;
  if (n < 0) return false;
  // The extra room saves a new allocation for each added trace.
  int capacity = n + kAutoplotTraceGrowth;
  auto* traces = static_cast<AutoplotTraceSetup*>(MemAlloc(sizeof(AutoplotTraceSetup) * static_cast<std::size_t>(capacity)));
  // Nothing in the graph has been touched yet, so a failed allocation leaves its old traces
  // usable.
  if (!traces) return false;
  for (int i = 0; i < capacity; ++i) {
    // MemAlloc returns raw memory, so each entry is constructed in place before its fields are
    // set. Spare entries are initialised too, which lets later code take them into use or free
    // their lists without a special case.
    new (&traces[i]) AutoplotTraceSetup();
    InitAutoplotTrace(&traces[i]);
  }
  // The traces in use move with their variables; the old array keeps no owner.
  int inUse = g->traceCount < g->traceCapacity ? g->traceCount : g->traceCapacity;
  for (int i = 0; i < inUse && g->traces; ++i) traces[i] = g->traces[i];
  MemFree(g->traces);
  g->traces = traces;
  g->traceCapacity = capacity;
  return true;
}

// The trace array and its capacity are left alone, and traceCount becomes 0 without freeing any
// lists. Callers holding traces must clear those first.
void ResetAutoplotGraphFields(AutoplotGraphSetup* g) {
  g->enabled = 1;
  ClearText(g->reservedText4);
  g->chartKind = g->analysis = g->axisScale = g->xRangeFixed = 0;
  g->xMin = g->xMax = g->xTick = kUnset;
  for (double& d : g->reservedRange) d = kUnset;
  g->reserved176 = 0;
  ClearText(g->xVariable);
  ClearText(g->xLabel);
  ClearText(g->reservedText336);
  ClearText(g->reservedText400);
  ClearText(g->reservedText528);
  g->reserved656[0] = g->reserved656[1] = 0;
  g->traceCount = 0;
  g->currentTrace = 0;
}

void ClearAutoplotGraph(AutoplotGraphSetup* g) {
  // This must run before the reset, which zeroes the traceCount that bounds the loop. The array
  // itself is kept for the next use.
  for (int i = 0; i < g->traceCount && i < g->traceCapacity && g->traces; ++i) ClearAutoplotTrace(&g->traces[i]);
  ResetAutoplotGraphFields(g);
}

bool InitAutoplotGraph(AutoplotGraphSetup* g) {
  ResetAutoplotGraphFields(g);
  // The old pointer is dropped without a free, so this is for a graph that owns no array;
  // InitAutoplotGraphs calls FreeAutoplotTraces beforehand for that reason.
  g->traceCapacity = 0;
  g->traces = nullptr;
  return ReserveAutoplotTraces(g, kInitialAutoplotTraces);
}

void FreeAutoplotTraces(SchematicDocument& d) {
  for (AutoplotGraphSetup& g : d.gAutoplotGraphs) {
    if (g.traces) {
      // The loop covers the capacity, not only the traces in use, since every entry was
      // initialised and may hold a list. The lists go before the array that contains them.
      for (int i = 0; i < g.traceCapacity; ++i) FreeVariableList(&g.traces[i].variables);
      MemFree(g.traces);
    }
    g.traces = nullptr;
    g.traceCapacity = 0;
  }
}

int InitAutoplotGraphs(SchematicDocument& d) {
  d.gAutoplotState = -1;
  d.gAutoplotCurrent = 0;
  d.gAutoplotCount = 0;
  // Only a repeated start-up (tests) finds arrays here; each entry owns its own.
  FreeAutoplotTraces(d);
  int failed = 0;
  // A graph without trace room is counted and the rest are still set up, so 0 means that all
  // succeeded.
  for (AutoplotGraphSetup& g : d.gAutoplotGraphs)
    if (!InitAutoplotGraph(&g)) ++failed;
  return failed;
}

void ClearAutoplotGraphs(SchematicDocument& d) {
  // The count bounds the loop and so is reset only afterwards. Graph entries stay allocated, with
  // their trace arrays ready for reuse.
  for (int i = 0; i < d.gAutoplotCount && i < kMaxAutoplotGraphs; ++i) ClearAutoplotGraph(&d.gAutoplotGraphs[i]);
  d.gAutoplotState = -1;
  d.gAutoplotCurrent = 0;
  d.gAutoplotCount = 0;
}

void ClearPostDirectivesState(SchematicDocument& d) {
  d.gPostDirectivesState = 0;
  for (std::int32_t& w : d.gPostDirectivesWords) w = 0;
}

void ResetPostDirectivesState(SchematicDocument& d) {
  d.gPostDirectivesState = -1;
  for (std::int32_t& w : d.gPostDirectivesWords) w = 0;
}

namespace {

// The 680-byte image of a graph set-up. The trace room is stored but each
// entry keeps its own on reading, and the array's place in memory is stored
// as 0.
struct AutoplotGraphFields {
  // One table serves both writing and reading, as Io decides the direction and Graph may be const.
  // Changing an offset here changes the file format for both.
  template <typename Io, typename Graph>
  void operator()(Io& io, Graph& g) const {
    io.Int(0, g.enabled);
    io.Text(4, g.reservedText4);
    io.Int(132, g.chartKind);
    io.Int(136, g.analysis);
    io.Int(140, g.axisScale);
    io.Int(144, g.xRangeFixed);
    // The double starts at 152 although the integer before it ends at 148, leaving four bytes that
    // keep doubles on multiples of eight.
    io.Dbl(152, g.xMin);
    io.Dbl(160, g.xMax);
    io.Dbl(168, g.xTick);
    io.Int(176, g.reserved176);
    // The three values lie at 184, 192 and 200, ending where the text at 208 begins.
    for (int i = 0; i < 3; ++i) io.Dbl(184 + 8 * static_cast<std::size_t>(i), g.reservedRange[i]);
    io.Text(208, g.xVariable);
    io.Text(272, g.xLabel);
    io.Text(336, g.reservedText336);
    io.Text(400, g.reservedText400);
    io.Text(528, g.reservedText528);
    io.Int(656, g.reserved656[0]);
    io.Int(660, g.reserved656[1]);
    io.Int(664, g.traceCount);
    io.Int(668, g.currentTrace);
    io.Stored(672, g.traceCapacity);
    io.Unused(676);
  }
};

// The 192-byte image of a trace set-up.
struct AutoplotTraceFields {
  template <typename Io, typename Trace>
  void operator()(Io& io, Trace& t) const {
    io.Int(0, t.enabled);
    io.Text(4, t.description);
    io.Int(68, t.descriptionTyped);
    io.Int(72, t.plotNumber);
    io.Int(76, t.reserved76);
    io.Int(80, t.yLog);
    io.Int(84, t.yRangeFixed);
    io.Dbl(88, t.yMin);
    io.Dbl(96, t.yMax);
    io.Dbl(104, t.yTick);
    io.Text(112, t.yLabel);
    // Only the list's header belongs to the image, in the twelve bytes from 176 to 188. The
    // entries follow the image in the file as a named list.
    io.ListHeader(176, t.variables);
    io.Unused(188);
  }
};

}  // namespace

std::vector<std::uint8_t> AutoplotGraphImage(const AutoplotGraphSetup& g) {
  return RecordImage(kAutoplotGraphSize, g, AutoplotGraphFields{});
}

void ReadAutoplotGraphImage(qv::ByteReader& in, AutoplotGraphSetup* g) {
  ReadRecordImage(in, kAutoplotGraphSize, g, AutoplotGraphFields{});
}

std::vector<std::uint8_t> AutoplotTraceImage(const AutoplotTraceSetup& t) {
  return RecordImage(kAutoplotTraceSize, t, AutoplotTraceFields{});
}

void ReadAutoplotTraceImage(qv::ByteReader& in, AutoplotTraceSetup* t) {
  ReadRecordImage(in, kAutoplotTraceSize, t, AutoplotTraceFields{});
  // Stored as 0 whatever it held.
  t->reserved188 = 0;
}

simset_err::WriteCode WritePlotBlock(std::FILE* file, const SchematicDocument& d) {
  using namespace simset_err;
  BlockFileWriter w(file);
  w.Name(kPlotBlockMarker, kWritePlotMarker);
  // The first failing step decides the code returned, and the block is left where it stopped.
  if (w.code()) return w.code();
  w.Int(d.gAutoplotState, kWriteAutoplotState);
  w.Int(d.gAutoplotCurrent, kWriteCurrentGraph);
  // The count is limited to the array's size before it is written, so it agrees with the number of
  // graph records the loop below produces.
  int count = d.gAutoplotCount < 0 ? 0 : (d.gAutoplotCount > kMaxAutoplotGraphs ? kMaxAutoplotGraphs : d.gAutoplotCount);
  w.Int(count, kWriteGraphCount);
  if (w.code()) return w.code();
  for (int i = 0; i < count; ++i) {
    const AutoplotGraphSetup& g = d.gAutoplotGraphs[i];
    w.Bytes(AutoplotGraphImage(g), kWriteGraphImage);
    if (w.code()) return w.code();
    // The reader takes the number of traces from the graph image, so traceCount has to stay within
    // traceCapacity for the two to agree.
    for (int t = 0; t < g.traceCount && t < g.traceCapacity && g.traces; ++t) {
      w.Bytes(AutoplotTraceImage(g.traces[t]), kWriteTraceImage);
      w.List(WriteNamedStringList(file, g.traces[t].variables, kPlotListName));
      if (w.code()) return w.code();
    }
  }
  return kWriteOk;
}

// Reads over the graph entries in place, keeping their trace arrays. Graphs still in use should be
// cleared first, because their trace counts are dropped here without freeing the variable lists.
simset_err::ReadCode ReadPlotBlock(std::FILE* file, SchematicDocument& d) {
  using namespace simset_err;
  // A negative result means the name could not be read, and 0 that another name was found; the
  // caller gets a different code for each.
  int found = ReadBlockName(file, kPlotBlockMarker);
  if (found < 0) return kPlotMarker;
  if (found == 0) return kNotPlotMarker;
  std::int32_t state = 0, current = 0, count = 0;
  if (!qv::ReadLE32(file, &state)) return kAutoplotState;
  if (!qv::ReadLE32(file, &current)) return kCurrentGraph;
  if (!qv::ReadLE32(file, &count)) return kGraphCount;
  // The count indexes a fixed array, so it is checked before anything in the document changes.
  // Failures after this point leave the graphs read so far in place.
  if (count < 0 || count > kMaxAutoplotGraphs) return kTooManyGraphs;
  d.gAutoplotState = state;
  d.gAutoplotCount = count;
  // An index outside the stored graphs falls back to the first: with 3 graphs, 3 or -1 becomes 0.
  d.gAutoplotCurrent = (current >= 0 && current < count) ? current : 0;

  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    AutoplotGraphSetup& g = d.gAutoplotGraphs[i];
    if (!ReadImage(file, &image, kAutoplotGraphSize)) return kGraphImage;
    // The array and its capacity belong to this process, not to the file, so they are held aside
    // while the image is read over the graph and put back afterwards.
    AutoplotTraceSetup* traces = g.traces;
    std::int32_t capacity = g.traceCapacity;
    qv::ByteReader in(image);
    ReadAutoplotGraphImage(in, &g);
    g.traces = traces;
    g.traceCapacity = capacity;
    std::int32_t traceCount = g.traceCount;
    // The traces in use so far are the entry's initialised ones.
    g.traceCount = 0;
    // Every stored trace takes its image and at least a list header.
    long left = RemainingBytes(file);
    // A trace needs at least 192 + 20 = 212 bytes, so 10 traces need 2120. A count the file cannot
    // hold is refused before memory is reserved for it. The product is taken in 64 bits to avoid
    // overflow, and an unknown size skips the test.
    if (traceCount < 0 || (left >= 0 && static_cast<long long>(traceCount) * (kAutoplotTraceSize + 20) > left) ||
        !ReserveAutoplotTraces(&g, traceCount)) {
      return kNoTraceRoom;
    }
    for (int t = 0; t < traceCount; ++t) {
      if (!ReadImage(file, &image, kAutoplotTraceSize)) return kTraceImage;
      qv::ByteReader tin(image);
      ReadAutoplotTraceImage(tin, &g.traces[t]);
      // The count grows with each image read and before its list is read, so after a failure it
      // covers the traces filled so far, including a partly read list, and clearing the graph
      // releases them.
      g.traceCount = t + 1;
      if (ReadNamedStringList(file, &g.traces[t].variables, kPlotListName) != 0) return kList;
    }
  }
  return simset_err::kReadOk;
}
