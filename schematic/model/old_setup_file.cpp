/*
 * Reads an old set-up file into the document's simulation and graph set-ups. The stream is read
 * strictly in order: header, version, image, named lists, plot entries. Shorter images are first
 * widened to the 2560-byte layout, so one set of offsets serves every version. Nothing read is
 * applied until all parts are in; until then the lists sit in holders that free them on an early
 * return, and TakeList moves them to the set-up. An error code ends as a warning and a set-up at
 * its defaults.
 */
#include "schematic/model/old_setup_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/byte_codec.h"
#include "common/find_file.h"
#include "common/message_box.h"
#include "common/regular_file.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"

namespace {

using namespace old_setup_err;

constexpr int kImage566Size = 566;
constexpr int kImage1010Size = 1010;
constexpr int kPlotEntrySize = 22;
constexpr int kListNameSize = 16;
// The older files kept at most this many graph set-ups.
constexpr int kMaxOldGraphs = 31;

// Offsets in the 2560-byte image.
constexpr int kStepPointsAt = 484;
// The print block is two words and five slots of 12 bytes, 4 + 60 = 64 bytes, and so ends where
// the autoplot state begins at 2406.
constexpr int kPrintStateAt = 2342;
constexpr int kAutoplotStateAt = 2406;
constexpr int kPlotCountAt = 2408;
constexpr int kAlterStateAt = 2418;
constexpr int kMultiRunKindAt = 2426;

// Where the parts of an older image go in the 2560-byte one: from, to, size.
struct Move {
  int from;
  int to;
  int size;
};
// The sources follow each other without a gap up to 558 + 8 = 566. The targets leave 418 to 449
// and 484 to 509 open, where ApplySetupImage looks for the step kind and for the step points,
// start, stop and increment.
constexpr Move kMoves566[] = {{0, 0, 416},    {416, 416, 2},  {418, 450, 32}, {450, 482, 2},
                              {452, 510, 8},  {460, 518, 14}, {474, 532, 16}, {490, 2342, 64},
                              {554, 2406, 2}, {556, 2408, 2}, {558, 2410, 8}};
// Bytes 550 to 933 of the older image are not carried over; the last move ends at 1002 + 8 = 1010.
constexpr Move kMoves1010[] = {{0, 0, 550}, {934, 2342, 64}, {998, 2406, 2}, {1000, 2408, 2}, {1002, 2410, 8}};

// Lets a unique_ptr close the stream on every return path.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// Bounds the counts found in the file before memory is allocated for them. With 1000 bytes and the
// position at 900 it gives 100; on an error it gives 0, so that any positive count is refused.
long RemainingBytes(std::FILE* f) {
  struct stat st;
  long here = std::ftell(f);
  if (here < 0 || fstat(fileno(f), &st) != 0) return 0;
  return st.st_size > here ? static_cast<long>(st.st_size - here) : 0;
}

// Compares all 16 bytes, the zero padding included: "PRINTVARSTART" has 13 characters and must be
// followed by three zeros. The stream has moved on by 16 bytes even when the name does not match.
bool ReadName(std::FILE* f, const char* name) {
  char stored[kListNameSize];
  char wanted[kListNameSize] = {};
  std::strncpy(wanted, name, sizeof wanted - 1);
  return qv::ReadFileBytes(f, stored, sizeof stored) && std::memcmp(stored, wanted, sizeof stored) == 0;
}

// A short string list: room for max(count, 16) entries, absent entries for
// length 0. A negative count or length, or an entry of more than 255
// characters, is damage.
bool ReadShortStringList(std::FILE* f, const char* name, VariableList* list) {
  // On failure the list may be left partly filled; it stays the caller's to free.
  FreeVariableList(list);
  if (!ReadName(f, name)) return false;
  std::int16_t count = 0;
  // Each entry takes at least its two length bytes, so 100 remaining bytes allow no more than 50
  // entries.
  if (!qv::ReadLE16(f, &count) || count < 0 || count > RemainingBytes(f) / 2) return false;
  int capacity = count > kListGrowStep ? count : kListGrowStep;
  list->items = static_cast<char**>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(char*)));
  if (!list->items) return false;
  // Entries of length 0 and those not reached after a failure stay null, so the list can be freed
  // at any point.
  for (int i = 0; i < capacity; ++i) list->items[i] = nullptr;
  list->capacity = capacity;
  for (int i = 0; i < count; ++i) {
    std::int16_t length = 0;
    if (!qv::ReadLE16(f, &length) || length < 0 || length > kMaxListEntryChars) return false;
    // Counted while its slot is still null, so the list is consistent on each of the failure
    // returns below.
    ++list->count;
    if (length == 0) continue;
    auto* text = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
    if (!text) return false;
    // Attached before the text is read: if the read fails, the list already owns the memory.
    list->items[i] = text;
    // A length of 4 means 5 bytes in the file. The last one is overwritten below, so the
    // terminator does not depend on what was stored.
    if (!qv::ReadFileBytes(f, text, static_cast<std::size_t>(length) + 1)) return false;
    text[length] = '\0';
  }
  return true;
}

bool ReadShortValueList(std::FILE* f, const char* name, ValueList* list) {
  FreeValueList(list);
  if (!ReadName(f, name)) return false;
  std::int16_t count = 0;
  // A value takes 8 bytes, so 100 remaining bytes allow at most 12.
  if (!qv::ReadLE16(f, &count) || count < 0 || count > RemainingBytes(f) / 8) return false;
  // An empty value list gets no array, unlike the string list, which has room for entries even
  // when empty.
  if (count == 0) return true;
  list->values = MemAllocDoubles(static_cast<std::size_t>(count));
  if (!list->values) return false;
  list->capacity = count;
  std::uint8_t bytes[8];
  for (int i = 0; i < count; ++i) {
    if (!qv::ReadFileBytes(f, bytes, sizeof bytes)) return false;
    qv::ByteReader in(bytes, sizeof bytes);
    list->values[i] = in.F64();
    // Raised per value, so after a short read the count covers only values that were really read.
    ++list->count;
  }
  return true;
}

// The lists that follow the image, freed unless the set-up takes them.
struct OldLists {
  VariableList sens, fourier, save, print[kPrintSlotCount];
  ValueList temps, steps;
  // Lists that TakeList has moved out are empty by now, so what the set-up owns is not freed here.
  ~OldLists() {
    for (VariableList* l : {&sens, &fourier, &save}) FreeVariableList(l);
    for (VariableList& l : print) FreeVariableList(&l);
    FreeValueList(&temps);
    FreeValueList(&steps);
  }
};

struct OldPlotEntry {
  std::int32_t enabled = 0;
  std::int32_t chartKind = 0;
  std::int32_t analysis = 0;
  std::int32_t plotNumber = 0;
  std::int32_t axisScale = 0;
  std::string xVariable;
  VariableList variables;
};

// An entry does not free its variables itself; this holder does it for those that no trace has
// taken, also when reading stops halfway.
struct OldPlotEntries {
  std::vector<OldPlotEntry> entries;
  ~OldPlotEntries() {
    for (OldPlotEntry& e : entries) FreeVariableList(&e.variables);
  }
};

ReadCode ReadLists(std::FILE* f, OldLists* lists) {
  if (!ReadShortStringList(f, "OPVARSTART", &lists->sens)) return kList;
  if (!ReadShortStringList(f, "FOURVARSTART", &lists->fourier)) return kList;
  if (!ReadShortValueList(f, "TEMPVALSTART", &lists->temps)) return kList;
  if (!ReadShortValueList(f, "STEPVALSTART", &lists->steps)) return kList;
  if (!ReadShortStringList(f, "SAVEVARSTART", &lists->save)) return kList;
  // The print lists all bear the same name; their order in the file alone decides the slot.
  for (VariableList& l : lists->print)
    if (!ReadShortStringList(f, "PRINTVARSTART", &l)) return kList;
  return old_setup_err::kReadOk;
}

ReadCode ReadPlotEntries(std::FILE* f, int count, OldPlotEntries* plots) {
  // An entry takes at least its record, a length and an empty list.
  constexpr int kSmallestEntry = kPlotEntrySize + 2 + kListNameSize + 2;
  // The smallest entry is 22 + 2 + 16 + 2 = 42 bytes, so with 100 bytes left a count of 3 is
  // refused before the vector grows.
  if (count < 0 || count > RemainingBytes(f) / kSmallestEntry) return kPlotEntryCount;
  plots->entries.resize(static_cast<std::size_t>(count));
  for (OldPlotEntry& e : plots->entries) {
    std::uint8_t bytes[kPlotEntrySize];
    if (!qv::ReadFileBytes(f, bytes, sizeof bytes)) return kPlotEntry;
    // Five words, the first 10 of the 22 bytes, are decoded; the rest is read only to keep the
    // stream in step.
    qv::ByteReader in(bytes, sizeof bytes);
    e.enabled = in.I16();
    e.chartKind = in.I16();
    e.analysis = in.I16();
    e.plotNumber = in.I16();
    e.axisScale = in.I16();
    std::int16_t length = 0;
    if (!qv::ReadLE16(f, &length)) return kXVariableLength;
    if (length < 0 || length > kMaxListEntryChars) return kXVariableTooLong;
    if (length > 0) {
      std::string text(static_cast<std::size_t>(length) + 1, '\0');
      if (!qv::ReadFileBytes(f, text.data(), text.size())) return kXVariableText;
      // Going through c_str cuts the text at its first zero and drops the stored terminator.
      e.xVariable = text.c_str();
    }
    if (!ReadShortStringList(f, "PLOTVARSTART", &e.variables)) return kPlotVariables;
  }
  return old_setup_err::kReadOk;
}

// Clearing the field first and copying at most N - 1 characters keeps it terminated, whatever the
// length of the stored text.
template <std::size_t N>
void TakeText(const qv::ByteReader& in, int at, char (&field)[N]) {
  std::string text = in.FixedTextAt(static_cast<std::size_t>(at), 32);
  std::memset(field, 0, N);
  std::strncpy(field, text.c_str(), N - 1);
}

// The set-up owns the list read from now on; what the target held (the
// defaults of a reset set-up) is freed.
void TakeList(VariableList* target, VariableList* source) {
  // The structure is copied with its pointers and the source then emptied; otherwise the source's
  // holder would free memory the set-up now uses.
  FreeVariableList(target);
  *target = *source;
  *source = VariableList();
}

void TakeList(ValueList* target, ValueList* source) {
  FreeValueList(target);
  *target = *source;
  *source = ValueList();
}

// Runs after everything has been read and has no failure path. The numbers are byte offsets in the
// packed image: the DC variable at 86 takes 32 bytes, so the start value follows at 118. The
// places next to the list flags, such as 74 to 81 behind the sensitivity flag, are not read; the
// lists come from the file's named lists instead.
void ApplySetupImage(const std::vector<std::uint8_t>& image, OldLists* lists, SimulationSetup& s) {
  qv::ByteReader in(image);
  // Widens a signed 16-bit word, so a stored -1 stays -1.
  auto w = [&](int at) { return static_cast<std::int32_t>(in.I16At(static_cast<std::size_t>(at))); };
  auto d = [&](int at) { return in.F64At(static_cast<std::size_t>(at)); };
  s.active = w(0);
  s.biasState = w(2);
  s.opOn = w(4);
  s.tfOn = w(6);
  TakeText(in, 8, s.tfOutput);
  TakeText(in, 40, s.tfInput);
  s.sensOn = w(72);
  TakeList(&s.sensVariables, &lists->sens);
  s.dcState = w(82);
  s.dcReserved = w(84);
  TakeText(in, 86, s.dcVariable);
  s.dcStart = d(118);
  s.dcStop = d(126);
  s.dcStep = d(134);
  s.dcNestedOn = w(142);
  TakeText(in, 144, s.dcNestedVariable);
  s.dcNestedStart = d(176);
  s.dcNestedStop = d(184);
  s.dcNestedStep = d(192);
  s.acState = w(200);
  s.acSweepType = w(202);
  s.acPoints = w(204);
  s.acStart = d(206);
  s.acStop = d(214);
  s.noiseOn = w(222);
  TakeText(in, 224, s.noiseOutput);
  TakeText(in, 256, s.noiseInput);
  s.noiseInterval = w(288);
  s.distoOn = w(290);
  TakeText(in, 292, s.distoLoad);
  s.distoInterval = w(324);
  s.distoRefPower = d(326);
  s.distoF2Ratio = d(334);
  s.distoF2Amplitude = d(342);
  s.tranState = w(350);
  s.tranStep = d(352);
  s.tranStop = d(360);
  s.tranCeiling = d(368);
  s.tranDelay = d(376);
  s.tranUic = w(384);
  s.fourierState = w(386);
  s.fourierFrequency = d(388);
  s.fourierHarmonics = w(396);
  TakeList(&s.fourierVariables, &lists->fourier);
  s.tempState = w(406);
  TakeList(&s.temperatures, &lists->temps);
  s.stepState = w(416);
  TakeText(in, 418, s.stepKind);
  TakeText(in, 450, s.stepVariable);
  s.stepMode = w(482);
  s.stepPoints = w(kStepPointsAt);
  s.stepStart = d(486);
  s.stepStop = d(494);
  s.stepIncrement = d(502);
  TakeList(&s.stepValues, &lists->steps);
  s.mcState = w(518);
  s.mcRuns = w(520);
  s.mcSeed = w(522);
  s.mcDefaultStatistics = w(524);
  s.mcReserved[0] = w(526);
  s.saveState = w(532);
  s.saveMode = w(534);
  s.saveVoltagesOnly = w(536);
  s.saveNoSubcircuits = w(538);
  TakeList(&s.saveVariables, &lists->save);
  s.printState = w(kPrintStateAt);
  s.printCurrentSlot = w(2344);
  for (int i = 0; i < kPrintSlotCount; ++i) {
    // Slots are 12 bytes apart: slot 2 has its flag at 2346 + 24 = 2370 and its analysis at 2372.
    s.printSlots[i].on = w(2346 + 12 * i);
    s.printSlots[i].analysis = w(2348 + 12 * i);
    TakeList(&s.printSlots[i].variables, &lists->print[i]);
  }
  s.alterState = w(kAlterStateAt);
  s.alterReserved[0] = w(2420);
  s.multiRunKind = w(kMultiRunKindAt);
}

// The description a trace gets from its variables: each followed by a blank
// until the text holds 64 characters, cut to 63.
void DescribeTrace(const VariableList& variables, char (&description)[64]) {
  std::string text;
  // The length is tested before a variable is added, so the last one may run past 64; the copy
  // below cuts it. "V(1)" and "V(2)" give "V(1) V(2) " with the blank at the end.
  for (int i = 0; i < variables.count && text.size() < 64; ++i)
    if (variables.items[i]) text += std::string(variables.items[i]) + " ";
  std::memset(description, 0, sizeof description);
  std::strncpy(description, text.c_str(), sizeof description - 1);
}

// Whether the entry added a trace to the graph.
bool ApplyOldPlotEntry(OldPlotEntry* e, AutoplotGraphSetup* g) {
  // Can only switch the graph on: one enabled entry is enough, and a later disabled one does not
  // switch it off.
  if (e->enabled == 1) g->enabled = 1;
  g->analysis = e->analysis;
  g->chartKind = e->chartKind;
  // Entries of one graph may differ here; the last one wins.
  g->axisScale = e->axisScale;
  // An entry without an X variable keeps the one an earlier entry gave the graph.
  if (!e->xVariable.empty()) {
    std::memset(g->xVariable, 0, sizeof g->xVariable);
    std::strncpy(g->xVariable, e->xVariable.c_str(), sizeof g->xVariable - 1);
  }
  // Such an entry still sets the graph's fields above but adds no trace.
  if (e->variables.count == 0) return false;
  // On failure the variables stay with the entry, whose holder frees them.
  if (!ReserveAutoplotTraces(g, g->traceCount + 1)) return false;
  // The slot just past the counted traces, which exists only after the reserve. The caller raises
  // traceCount when this function returns true.
  AutoplotTraceSetup& t = g->traces[g->traceCount];
  t.enabled = e->enabled;
  t.plotNumber = e->plotNumber;
  TakeList(&t.variables, &e->variables);
  DescribeTrace(t.variables, t.description);
  t.descriptionTyped = 0;
  return true;
}

void ApplyOldPlotEntries(std::int32_t autoplotState, OldPlotEntries* plots, SchematicDocument& d,
                         std::vector<SchematicReadMessage>* messages) {
  // Without entries the document's graph set-up stays as the reset left it, the autoplot state
  // included.
  if (plots->entries.empty()) return;
  d.gAutoplotState = autoplotState;
  d.gAutoplotCurrent = 0;
  d.gAutoplotCount = 1;
  std::int32_t analysis = plots->entries[0].analysis;
  std::int32_t chart = plots->entries[0].chartKind;
  for (std::size_t i = 0; i < plots->entries.size(); ++i) {
    OldPlotEntry& e = plots->entries[i];
    // Neighbouring entries with the same analysis and chart kind share a graph, but chart kind 0
    // always opens a new one. The pairs (1,1), (1,1), (1,2), (1,0), (1,0) make four graphs, the
    // first with both leading entries.
    if (i > 0 && (e.analysis != analysis || e.chartKind != chart || e.chartKind == 0)) {
      analysis = e.analysis;
      chart = e.chartKind;
      // The entry that would open graph 32 ends the loop. It and all later ones are dropped with a
      // note, but the read still counts as successful.
      if (d.gAutoplotCount >= kMaxOldGraphs) {
        SchematicReadMessage note;
        note.kind = ReadMessageKind::kInfo;
        note.text = "Number of saved ver. 7.0 autoplot setups exceed new format";
        messages->push_back(std::move(note));
        return;
      }
      ++d.gAutoplotCount;
    }
    AutoplotGraphSetup& g = d.gAutoplotGraphs[d.gAutoplotCount - 1];
    if (ApplyOldPlotEntry(&e, &g)) ++g.traceCount;
  }
}

std::vector<std::uint8_t> Widen(const std::vector<std::uint8_t>& image, const Move* moves, std::size_t count,
                                const char* altPath) {
  qv::ByteWriter out(kOldSetupImageSize);
  // What the older image does not carry keeps the set-up's defaults.
  out.I16At(kStepPointsAt, 1);
  // The step point count of 1 set above lasts only for a 566-byte image; the first move of a
  // 1010-byte one copies bytes 0 to 549 over it.
  for (std::size_t i = 0; i < count; ++i) {
    const Move& m = moves[i];
    // A part that reaches past the end of the given image is left out, not read beyond its buffer.
    if (static_cast<std::size_t>(m.from + m.size) > image.size()) continue;
    out.Seek(static_cast<std::size_t>(m.to));
    out.Bytes(image.data() + m.from, static_cast<std::size_t>(m.size));
  }
  // The last move ends at 2410 + 8 = 2418, so neither older image supplies the words from here on.
  out.I16At(kAlterStateAt, -1);
  out.I16At(2420, 0);
  out.I16At(kMultiRunKindAt, -1);
  if (altPath && altPath[0]) {
    // Opened only to learn whether the file is there; nothing is read from it.
    std::unique_ptr<std::FILE, FileCloser> alt(qv::OpenRegularStream(altPath, "rb"));
    if (alt) out.I16At(kAlterStateAt, 1);
  }
  return out.Take();
}

ReadCode ReadSetupFile(std::FILE* f, const char* path, const std::string& altPath, SchematicDocument& d,
                       std::vector<SchematicReadMessage>* messages) {
  char header[16];
  if (!qv::ReadFileBytes(f, header, sizeof header)) return kShortHeader;
  // Only the first 8 of the 16 header bytes are compared.
  if (std::memcmp(header, "SIMSETUP", 8) != 0) {
    messages->push_back({ReadMessageKind::kError, kNotSetupFile,
                         qv::FormatMessage(qv::kMessageBufferSize, "%s not a valid setup file", path)});
    return kNotSetupFile;
  }
  std::int16_t version = 0, second = 0;
  if (!qv::ReadLE16(f, &version)) return kVersion;
  // Read only to move the stream on to the image.
  if (!qv::ReadLE16(f, &second)) return kSecondWord;
  std::vector<std::uint8_t> image;
  // Version 199 still has the 566-byte image, 200 to 299 the 1010-byte one, and 300 the full
  // layout.
  if (version < 200) {
    image.assign(kImage566Size, 0);
    if (!qv::ReadFileBytes(f, image.data(), image.size())) return kImage566;
    image = UpgradeSetupImage566(image, altPath.c_str());
  } else if (version < 300) {
    image.assign(kImage1010Size, 0);
    if (!qv::ReadFileBytes(f, image.data(), image.size())) return kImage1010;
    image = UpgradeSetupImage1010(image, altPath.c_str());
  } else {
    image.assign(kOldSetupImageSize, 0);
    if (!qv::ReadFileBytes(f, image.data(), image.size())) return kImage2560;
  }
  OldLists lists;
  // The test relies on kReadOk being zero; any other code ends the read, and the holder frees the
  // lists read so far.
  if (ReadCode code = ReadLists(f, &lists)) return code;
  qv::ByteReader in(image);
  OldPlotEntries plots;
  // The count comes from the widened image, so it is found at 2408 whichever version was read.
  if (ReadCode code = ReadPlotEntries(f, in.I16At(kPlotCountAt), &plots)) return code;
  // The first change to the document since its reset, made when no read can fail any more.
  ApplySetupImage(image, &lists, d.gSimSetup);
  ApplyOldPlotEntries(in.I16At(kAutoplotStateAt), &plots, d, messages);
  return old_setup_err::kReadOk;
}

}  // namespace

std::vector<std::uint8_t> UpgradeSetupImage566(const std::vector<std::uint8_t>& image, const char* altPath) {
  return Widen(image, kMoves566, std::size(kMoves566), altPath);
}

std::vector<std::uint8_t> UpgradeSetupImage1010(const std::vector<std::uint8_t>& image, const char* altPath) {
  return Widen(image, kMoves1010, std::size(kMoves1010), altPath);
}

OldSetupFileRead ReadSimSetupFile(const char* path, SchematicDocument& document) {
  // Comes before the path is looked at, so a missing file also leaves the defaults and not the
  // set-up of an earlier schematic.
  ResetSimulationSetup(document);
  OldSetupFileRead result;
  if (!path || !path[0]) return result;
  std::unique_ptr<std::FILE, FileCloser> file(qv::OpenRegularStream(path, "rb"));
  if (!file) return result;
  // The schematic's .ALT file lies beside it under the same name.
  std::string altPath = qv::FindSiblingNoCase(path, ".ALT");
  result.code = ReadSetupFile(file.get(), path, altPath, document, &result.messages);
  file.reset();
  if (result.code != old_setup_err::kReadOk) {
    // Follows any message from the read itself: a file with a wrong header gives an error first
    // and then this warning.
    result.messages.push_back(
        {ReadMessageKind::kWarning, result.code,
         qv::FormatMessage(qv::kMessageBufferSize, "Error code %d reading simulation setup 7.0 format file:\n%s",
                           result.code, path)});
    ResetSimulationSetup(document);
    return result;
  }
  result.taken = true;
  return result;
}
