/*
 * Holds the autoplot graphs, manages the memory of their traces, and saves and loads them as a
 * marked block of a file. Each graph owns a trace array that grows on demand, and each trace owns
 * a variable list. InitAutoplotGraphs gives the entries their arrays; ClearAutoplotGraphs empties
 * the entries in use but keeps the arrays for the next set-up. WritePlotBlock writes record images
 * with fixed offsets, each trace followed by its names, and ReadPlotBlock takes them back in the
 * same order.
 */
#include "schematic/simulation/autoplot_setup.h"

#include <cstring>

#include "common/spice_number.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"

// -1 after start-up and after ClearAutoplotGraphs; otherwise the value that ReadPlotBlock took
// from the file or that other code has set.
std::int32_t gAutoplotState = -1;
std::int32_t gAutoplotCurrent = 0;
// Entries 0 to gAutoplotCount - 1 are in use. The others stay initialised and keep their trace
// arrays.
std::int32_t gAutoplotCount = 0;
AutoplotGraphSetup gAutoplotGraphs[kMaxAutoplotGraphs];
std::int32_t gPostDirectivesState = 0;
std::int32_t gPostDirectivesWords[4] = {};

namespace {

constexpr double kUnset = qv::kUndefinedValue;
constexpr const char* kPlotBlockMarker = ">PLOT BLOCK<";
constexpr const char* kPlotListName = "PLOTVARSTART";

// Taking the array by reference makes N its real size; a plain pointer would not compile. The
// whole array is zeroed, so no old text stays behind the terminator.
template <std::size_t N>
void ClearText(char (&text)[N]) {
  std::memset(text, 0, N);
}

// Seeks to the end and back, so the caller's read position is kept. A result of -1 means the size
// cannot be told, and ReadPlotBlock then skips its size test.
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

// For fresh storage or a trace whose list is already freed. A trace in use goes through
// ClearAutoplotTrace, which frees the variable list first.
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

// Makes room for at least n traces; 1 on success, 0 when memory runs out, with the graph left as
// it was. Growing replaces the array, so pointers to its traces taken before the call must not be
// used afterwards.
int ReserveAutoplotTraces(AutoplotGraphSetup* g, int n) {
  if (g->traceCapacity >= n && g->traces) return 1;
  if (n < 0) return 0;
  int capacity = n + kAutoplotTraceGrowth;
  auto* traces = static_cast<AutoplotTraceSetup*>(MemAlloc(sizeof(AutoplotTraceSetup) * static_cast<std::size_t>(capacity)));
  if (!traces) return 0;
  for (int i = 0; i < capacity; ++i) {
    // The memory comes from MemAlloc, so each element is constructed in place before its fields
    // are set. The spare elements past n are made ready too.
    new (&traces[i]) AutoplotTraceSetup();
    InitAutoplotTrace(&traces[i]);
  }
  // The traces in use move with their variables; the old array keeps no owner.
  int inUse = g->traceCount < g->traceCapacity ? g->traceCount : g->traceCapacity;
  for (int i = 0; i < inUse && g->traces; ++i) traces[i] = g->traces[i];
  MemFree(g->traces);
  g->traces = traces;
  g->traceCapacity = capacity;
  return 1;
}

// Leaves traces and traceCapacity alone, so the array outlives a clear. The variable lists must be
// freed beforehand, because traceCount becomes 0 here and no longer tells which traces hold one.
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
  // Must come before the reset, which zeroes the count that bounds this loop.
  for (int i = 0; i < g->traceCount && i < g->traceCapacity && g->traces; ++i) ClearAutoplotTrace(&g->traces[i]);
  ResetAutoplotGraphFields(g);
}

void InitAutoplotGraph(AutoplotGraphSetup* g) {
  ResetAutoplotGraphFields(g);
  g->traceCapacity = 0;
  // Drops the pointer without freeing it; InitAutoplotGraphs therefore releases an existing array
  // before it calls this.
  g->traces = nullptr;
  if (!ReserveAutoplotTraces(g, kInitialAutoplotTraces)) ErrorBox(0, "Cannot initialize autoplot graph setup");
}

void InitAutoplotGraphs() {
  gAutoplotState = -1;
  gAutoplotCurrent = 0;
  gAutoplotCount = 0;
  for (AutoplotGraphSetup& g : gAutoplotGraphs) {
    // Only a repeated start-up (tests) finds arrays here; each entry owns its own.
    if (g.traces) {
      // Runs to the capacity, not the count: ReserveAutoplotTraces has initialised every element,
      // so each list can be freed whether its trace is in use or not.
      for (int i = 0; i < g.traceCapacity; ++i) FreeVariableList(&g.traces[i].variables);
      MemFree(g.traces);
    }
    InitAutoplotGraph(&g);
  }
}

void ClearAutoplotGraphs() {
  // Needs the old count, so it comes before the count is zeroed.
  for (int i = 0; i < gAutoplotCount && i < kMaxAutoplotGraphs; ++i) ClearAutoplotGraph(&gAutoplotGraphs[i]);
  gAutoplotState = -1;
  gAutoplotCurrent = 0;
  gAutoplotCount = 0;
}

void ClearPostDirectivesState() {
  gPostDirectivesState = 0;
  for (std::int32_t& w : gPostDirectivesWords) w = 0;
}

// Differs from ClearPostDirectivesState only in the state value, -1 in place of 0.
void ResetPostDirectivesState() {
  gPostDirectivesState = -1;
  for (std::int32_t& w : gPostDirectivesWords) w = 0;
}

// Each field goes to an explicit offset, which keeps the file layout apart from the compiler's
// padding. The Int at 144 ends at 148, for instance, while the next double starts at 152. An
// offset changed here must change in ReadAutoplotGraphImage as well.
std::vector<std::uint8_t> AutoplotGraphImage(const AutoplotGraphSetup& g) {
  qv::ByteWriter out(kAutoplotGraphSize);
  RecordImageWriter w{out};
  w.Int(0, g.enabled);
  w.Text(4, g.reservedText4);
  w.Int(132, g.chartKind);
  w.Int(136, g.analysis);
  w.Int(140, g.axisScale);
  w.Int(144, g.xRangeFixed);
  w.Dbl(152, g.xMin);
  w.Dbl(160, g.xMax);
  w.Dbl(168, g.xTick);
  w.Int(176, g.reserved176);
  for (int i = 0; i < 3; ++i) w.Dbl(184 + 8 * static_cast<std::size_t>(i), g.reservedRange[i]);
  w.Text(208, g.xVariable);
  w.Text(272, g.xLabel);
  w.Text(336, g.reservedText336);
  w.Text(400, g.reservedText400);
  w.Text(528, g.reservedText528);
  w.Int(656, g.reserved656[0]);
  w.Int(660, g.reserved656[1]);
  w.Int(664, g.traceCount);
  w.Int(668, g.currentTrace);
  w.Int(672, g.traceCapacity);
  w.Int(676, 0);  // the array's place in memory
  return out.Take();
}

// Skips the stored capacity at 672 and the array's place at 676, which mean nothing for the array
// in memory. The trace count is taken as stored, so the caller has to check it against the array.
void ReadAutoplotGraphImage(qv::ByteReader& in, AutoplotGraphSetup* g) {
  RecordImageReader r{in, in.pos()};
  g->enabled = r.Int(0);
  r.Text(4, g->reservedText4);
  g->chartKind = r.Int(132);
  g->analysis = r.Int(136);
  g->axisScale = r.Int(140);
  g->xRangeFixed = r.Int(144);
  g->xMin = r.Dbl(152);
  g->xMax = r.Dbl(160);
  g->xTick = r.Dbl(168);
  g->reserved176 = r.Int(176);
  for (int i = 0; i < 3; ++i) g->reservedRange[i] = r.Dbl(184 + 8 * static_cast<std::size_t>(i));
  r.Text(208, g->xVariable);
  r.Text(272, g->xLabel);
  r.Text(336, g->reservedText336);
  r.Text(400, g->reservedText400);
  r.Text(528, g->reservedText528);
  g->reserved656[0] = r.Int(656);
  g->reserved656[1] = r.Int(660);
  g->traceCount = r.Int(664);
  g->currentTrace = r.Int(668);
  // Moves to the end of the record whichever field was read last.
  in.Seek(r.base + kAutoplotGraphSize);
}

std::vector<std::uint8_t> AutoplotTraceImage(const AutoplotTraceSetup& t) {
  qv::ByteWriter out(kAutoplotTraceSize);
  RecordImageWriter w{out};
  w.Int(0, t.enabled);
  w.Text(4, t.description);
  w.Int(68, t.descriptionTyped);
  w.Int(72, t.plotNumber);
  w.Int(76, t.reserved76);
  w.Int(80, t.yLog);
  w.Int(84, t.yRangeFixed);
  w.Dbl(88, t.yMin);
  w.Dbl(96, t.yMax);
  w.Dbl(104, t.yTick);
  w.Text(112, t.yLabel);
  // Only the count of the list goes into the image; WritePlotBlock writes the names straight after
  // it. The reader ignores this field and lets ReadNamedStringList fill the list.
  w.List(176, t.variables.count);
  w.Int(188, 0);
  return out.Take();
}

void ReadAutoplotTraceImage(qv::ByteReader& in, AutoplotTraceSetup* t) {
  RecordImageReader r{in, in.pos()};
  t->enabled = r.Int(0);
  r.Text(4, t->description);
  t->descriptionTyped = r.Int(68);
  t->plotNumber = r.Int(72);
  t->reserved76 = r.Int(76);
  t->yLog = r.Int(80);
  t->yRangeFixed = r.Int(84);
  t->yMin = r.Dbl(88);
  t->yMax = r.Dbl(96);
  t->yTick = r.Dbl(104);
  r.Text(112, t->yLabel);
  t->reserved188 = 0;
  in.Seek(r.base + kAutoplotTraceSize);
}

// Returns 0 or the writer's error code. The numbers passed along with the values are the codes for
// a failure at that step.
int WritePlotBlock(std::FILE* file) {
  BlockFileWriter w(file);
  w.Name(kPlotBlockMarker, 501);
  if (w.code()) return w.code();
  w.Int(gAutoplotState, 502);
  w.Int(gAutoplotCurrent, 503);
  int count = gAutoplotCount < 0 ? 0 : (gAutoplotCount > kMaxAutoplotGraphs ? kMaxAutoplotGraphs : gAutoplotCount);
  w.Int(count, 504);
  if (w.code()) return w.code();
  for (int i = 0; i < count; ++i) {
    const AutoplotGraphSetup& g = gAutoplotGraphs[i];
    w.Bytes(AutoplotGraphImage(g), 509);
    if (w.code()) return w.code();
    for (int t = 0; t < g.traceCount && t < g.traceCapacity && g.traces; ++t) {
      w.Bytes(AutoplotTraceImage(g.traces[t]), 510);
      w.List(WriteNamedStringList(file, g.traces[t].variables, kPlotListName));
      if (w.code()) return w.code();
    }
  }
  return 0;
}

// Returns 0 or a code for the step that failed. A failure does not undo what was read before it:
// the globals and the graphs loaded so far stay.
int ReadPlotBlock(std::FILE* file) {
  int found = ReadBlockName(file, kPlotBlockMarker);
  if (found < 0) return 501;
  if (found == 0) return 502;
  std::int32_t state = 0, current = 0, count = 0;
  if (!qv::ReadLE32(file, &state)) return 502;
  if (!qv::ReadLE32(file, &current)) return 503;
  if (!qv::ReadLE32(file, &count)) return 504;
  if (count < 0 || count > kMaxAutoplotGraphs) return 505;
  gAutoplotState = state;
  // Set before the graphs are read, so after a failure ClearAutoplotGraphs still reaches every
  // entry this call may have touched.
  gAutoplotCount = count;
  gAutoplotCurrent = (current >= 0 && current < count) ? current : 0;

  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    AutoplotGraphSetup& g = gAutoplotGraphs[i];
    if (!ReadImage(file, &image, kAutoplotGraphSize)) return 507;
    // The array and its capacity belong to the entry in memory, not to the file, so they are held
    // across the reading of the image.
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
    // Refuses a count the rest of the file cannot hold before memory is asked for it. The product
    // is formed in 64 bits, as a large stored count could overflow an int.
    if (traceCount < 0 || (left >= 0 && static_cast<long long>(traceCount) * (kAutoplotTraceSize + 20) > left) ||
        !ReserveAutoplotTraces(&g, traceCount)) {
      return 508;
    }
    for (int t = 0; t < traceCount; ++t) {
      if (!ReadImage(file, &image, kAutoplotTraceSize)) return 510;
      qv::ByteReader tin(image);
      ReadAutoplotTraceImage(tin, &g.traces[t]);
      // Raised trace by trace and before the names are read, so a failure leaves the count
      // covering just the traces whose images were loaded, including the one whose list broke off.
      g.traceCount = t + 1;
      if (ReadNamedStringList(file, &g.traces[t].variables, kPlotListName) != 0) return 1;
    }
  }
  return 0;
}
