/*
 * Checks that the simulation set-up survives being written to a file and read back, and that
 * damaged or unsupported files are refused with a definite code. The tests fill the set-up held in
 * Doc(), turn it into record images or a whole block, and compare offsets, bytes and list
 * contents. Lists are stored as separate named blocks after their record, so they are compared
 * apart from the images. Reading replaces the state in Doc(), so a test that compares takes a
 * snapshot first or fills the set-up again.
 */
#include "schematic/model/simset_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "common/message_box.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"

namespace {

// Marks a number the user has not given. It is compared exactly, which works because the value is
// stored and read back as the same double, without arithmetic.
constexpr double kUnset = 9.99e299;

// Gives each test its own document state, set up as at start-up, and records message boxes, so
// that a test can check that none was shown.
class SimsetTest : public ::testing::Test {
 protected:
  // The set-up as start-up leaves it.
  void SetUp() override {
    // The order matters: the reset leaves some fields alone, such as reservedText1592, so the
    // start-up call has to set them first.
    InitSimulationSetup();
    ResetSimulationSetup();
  }
  // Runs before the members are destroyed, so state_ is still there when the set-up's lists are
  // released.
  void TearDown() override { FreeSimulationSetup(); }
  ScopedSchematicState state_;

  // Takes the current position as the file size, so the file must stand at its end, as it does
  // after writing. The position is at the end again afterwards, and a caller that wants to read
  // must rewind.
  static std::vector<std::uint8_t> FileBytes(std::FILE* f) {
    std::fflush(f);
    long size = std::ftell(f);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    return bytes;
  }

  // Problems are expected in the returned message lists, not on screen; the tests check this
  // through Shown().
  qv::ScopedScriptedMessages ui_;
};

// Puts one message on each line, for the text of a failed assertion.
std::string Texts(const std::vector<SchematicReadMessage>& messages) {
  std::string all;
  for (const SchematicReadMessage& m : messages) all += m.text + "\n";
  return all;
}

// A null entry becomes "<absent>", so it can be compared as a string and is not mistaken for an
// empty one.
std::vector<std::string> Items(const VariableList& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.count; ++i) v.push_back(l.items[i] ? l.items[i] : "<absent>");
  return v;
}

// A set-up with something in every group, so a field written at the wrong
// offset shows in the round trip.
void FillSetup() {
  // Most values differ from the defaults after a reset, so a field that is lost on the way shows
  // up. For example acPoints is 101 here and 10 after a reset.
  SimulationSetup& s = Doc().gSimSetup;
  s.active = 1;
  s.opOn = 1;
  std::strcpy(s.tfOutput, "V(OUT)");
  std::strcpy(s.tfInput, "VIN");
  s.dcState = 1;
  std::strcpy(s.dcVariable, "VIN");
  s.dcStart = -1, s.dcStop = 1, s.dcStep = 0.01;
  s.dcNestedOn = 1;
  std::strcpy(s.dcNestedVariable, "TEMP");
  s.dcNestedStart = 0, s.dcNestedStop = 100, s.dcNestedStep = 25;
  s.acState = 1;
  s.acSweepType = 2;
  s.acPoints = 101;
  s.acStart = 10, s.acStop = 1e6;
  s.noiseOn = 1;
  std::strcpy(s.noiseOutput, "V(OUT)");
  std::strcpy(s.noiseInput, "VIN");
  s.distoRefPower = 1e-3;
  s.tranState = 1;
  s.tranStep = 1e-9, s.tranStop = 1e-6;
  s.fourierState = 0;
  s.fourierFrequency = 1e6;
  s.fourierHarmonics = 5;
  s.stepState = 1;
  std::strcpy(s.stepKind, "PARAM");
  std::strcpy(s.stepVariable, "RVAL");
  s.stepMode = 12;
  s.mcRuns = 20;
  s.saveMode = 2;
  s.printSlots[2].on = 1;
  s.printSlots[1].analysis = 5;
  std::strcpy(s.reservedText1592, "kept");
  // The last byte of the 64-byte reserved area, so a copy that stops short loses it.
  s.reserved1464[63] = 0x5a;
  // The text is split at blanks into two entries; with the absent one added next, the list count
  // is 3, which the offset test looks for at 148.
  SetVariableListFromText(&s.sensVariables, "V(OUT) V(IN)");
  AppendVariable(&s.sensVariables, nullptr);  // an absent entry
  SetVariableListFromText(&s.fourierVariables, "V(OUT)");
  SetValueListFromText(&s.temperatures, "27 75");
  SetValueListFromText(&s.stepValues, "1k 2k 4.7k");
  SetVariableListFromText(&s.saveVariables, "V(1) I(R1)");
  SetVariableListFromText(&s.printSlots[0].variables, "V(OUT)");
  Doc().gRunOptions = 0;
  Doc().gPostDirectivesState = 1;
  Doc().gPrintDigits = 8;
  Doc().gPrintToFile = 1;
  std::strcpy(Doc().gPrintFileName, "print.txt");
  Doc().gTransientSaveMin = 1e-9;
  Doc().gFraSetup.state = 1;
  std::strcpy(Doc().gFraSetup.stepVariable, "VSIG");
  Doc().gFraSetup.tss = 1e-3;
  std::strcpy(Doc().gFraSetup.positiveNode, "OUT");
  // This appends and does not replace, so filling twice without a reset between would leave two
  // values in the list.
  AppendValue(&Doc().gFraSetup.values, 42);
}

// Autoplot: all 32 set-ups, the fifth with 17 traces.
void FillAutoplot() {
  // Traces are reserved before they are touched, then each is initialised before its fields are
  // set, and the count is stored last. The modulo values vary the fields from graph to graph, and
  // the labels carry their indexes, so a swapped graph or trace shows in the comparison.
  Doc().gAutoplotState = 1;
  Doc().gAutoplotCount = kMaxAutoplotGraphs;
  Doc().gAutoplotCurrent = 31;
  for (int i = 0; i < kMaxAutoplotGraphs; ++i) {
    AutoplotGraphSetup& g = Doc().gAutoplotGraphs[i];
    g.chartKind = i % 4;
    g.analysis = i % 8;
    std::snprintf(g.xLabel, sizeof g.xLabel, "X%d", i);
    // The fifth graph has index 4. Its 17 traces make the reader provide room for more than a
    // single trace.
    int traces = i == 4 ? 17 : 1;
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(ReserveAutoplotTraces(&g, traces), 1);
    for (int t = 0; t < traces; ++t) {
      InitAutoplotTrace(&g.traces[t]);
      g.traces[t].plotNumber = t % 9;
      std::snprintf(g.traces[t].description, 64, "trace %d.%d", i, t);
      char line[32];
      std::snprintf(line, sizeof line, "V(N%d) V(M%d)", t, i);
      // The line goes in as a single entry although it holds a blank; appending does not split it
      // as setting from text does.
      AppendVariable(&g.traces[t].variables, line);
    }
    g.traceCount = traces;
  }
}

// Holds what must be equal before and after a round trip: the record images as bytes, and as text
// the list entries that the images do not contain.
struct Snapshot {
  std::vector<std::uint8_t> setup, fra;
  std::vector<std::vector<std::uint8_t>> graphs, traces;
  std::vector<std::string> lists;
};

// Gathers the lists in a fixed order and without separators between them; the list counts inside
// the images tell where one ends.
Snapshot Take() {
  Snapshot s;
  s.setup = SimulationSetupImage(Doc().gSimSetup);
  s.fra = FraSetupImage(Doc().gFraSetup);
  for (const VariableList* l : {&Doc().gSimSetup.sensVariables, &Doc().gSimSetup.fourierVariables, &Doc().gSimSetup.saveVariables})
    for (auto& i : Items(*l)) s.lists.push_back(i);
  for (const PrintSlot& p : Doc().gSimSetup.printSlots)
    for (auto& i : Items(p.variables)) s.lists.push_back(i);
  for (const ValueList* l : {&Doc().gSimSetup.temperatures, &Doc().gSimSetup.stepValues, &Doc().gFraSetup.values})
    for (int i = 0; i < l->count; ++i) s.lists.push_back(std::to_string(l->values[i]));
  for (int i = 0; i < Doc().gAutoplotCount; ++i) {
    // Works on a copy, so that clearing the capacity for the comparison leaves the graph in the
    // document as it is.
    AutoplotGraphSetup g = Doc().gAutoplotGraphs[i];
    g.traceCapacity = 0;  // room is memory-only
    s.graphs.push_back(AutoplotGraphImage(g));
    for (int t = 0; t < g.traceCount; ++t) {
      s.traces.push_back(AutoplotTraceImage(g.traces[t]));
      for (auto& item : Items(g.traces[t].variables)) s.lists.push_back(item);
    }
  }
  // The single settings that belong to no image are joined into one more entry.
  s.lists.push_back(std::to_string(Doc().gAutoplotState) + "/" + std::to_string(Doc().gAutoplotCurrent) + "/" +
                    std::to_string(Doc().gPostDirectivesState) + "/" + std::to_string(Doc().gPrintDigits) + "/" +
                    Doc().gPrintFileName + "/" + std::to_string(Doc().gTransientSaveMin));
  return s;
}

// Pins the record layout to fixed byte offsets. A round trip alone would not notice a field that
// both writer and reader had moved, but files already saved would then be misread.
TEST_F(SimsetTest, RecordImageOffsetsAndSizes) {
  FillSetup();
  std::vector<std::uint8_t> image = SimulationSetupImage(Doc().gSimSetup);
  ASSERT_EQ(image.size(), 1656u);
  qv::ByteReader r(image);
  EXPECT_EQ(r.I32At(0), 1);
  EXPECT_EQ(r.FixedTextAt(16, 64), "V(OUT)");
  EXPECT_EQ(r.I32At(148), 3);  // .SENS list count (three entries, one absent)
  EXPECT_EQ(r.FixedTextAt(168, 64), "VIN");
  EXPECT_DOUBLE_EQ(r.F64At(248), 0.01);
  EXPECT_DOUBLE_EQ(r.F64At(344), 25);
  EXPECT_EQ(r.I32At(356), 2);
  EXPECT_EQ(r.I32At(360), 101);
  EXPECT_DOUBLE_EQ(r.F64At(376), 1e6);
  EXPECT_EQ(r.FixedTextAt(452, 64), "VIN");
  EXPECT_DOUBLE_EQ(r.F64At(592), 1e-3);
  EXPECT_DOUBLE_EQ(r.F64At(632), 1e-6);
  // FillSetup leaves this field alone, so the unset mark from the reset must be found here.
  EXPECT_DOUBLE_EQ(r.F64At(640), kUnset);
  EXPECT_EQ(r.I32At(680), 5);
  EXPECT_EQ(r.FixedTextAt(724, 64), "PARAM");
  EXPECT_EQ(r.I32At(852), 12);
  EXPECT_EQ(r.I32At(912), 20);
  EXPECT_EQ(r.I32At(936), -1);
  EXPECT_EQ(r.I32At(1216), 1);
  EXPECT_EQ(r.I32At(1220), 2);
  // A print slot takes 20 bytes, starting at 1260, with the on word first, the analysis word at 4
  // and the list count at 8. Slot 2 therefore starts at 1300, and the analysis word of slot 1 is
  // at 1284.
  EXPECT_EQ(r.I32At(1260 + 2 * 20), 1);
  EXPECT_EQ(r.I32At(1260 + 20 + 4), 5);
  EXPECT_EQ(r.I32At(1260 + 3 * 20 + 8), 2);  // the noise slot's two default names
  EXPECT_EQ(r.I32At(1376), -1);
  EXPECT_EQ(image[1464 + 63], 0x5a);
  EXPECT_EQ(r.FixedTextAt(1592, 64), "kept");

  // Reading the image must use up all 1656 bytes, and writing the result again must give the same
  // bytes.
  SimulationSetup copy;
  qv::ByteReader in(image);
  ReadSimulationSetupImage(in, &copy);
  EXPECT_EQ(in.pos(), 1656u);
  // The image includes the list counts, so the copy needs the same lists before its own image can
  // match.
  copy.sensVariables = Doc().gSimSetup.sensVariables;  // the lists travel by name, not in the image
  copy.temperatures = Doc().gSimSetup.temperatures;
  copy.stepValues = Doc().gSimSetup.stepValues;
  copy.fourierVariables = Doc().gSimSetup.fourierVariables;
  copy.saveVariables = Doc().gSimSetup.saveVariables;
  for (int i = 0; i < kPrintSlotCount; ++i) copy.printSlots[i].variables = Doc().gSimSetup.printSlots[i].variables;
  EXPECT_EQ(SimulationSetupImage(copy), image);

  // The frequency response set-up has its own record of 296 bytes, checked in the same way.
  std::vector<std::uint8_t> fra = FraSetupImage(Doc().gFraSetup);
  ASSERT_EQ(fra.size(), 296u);
  qv::ByteReader f(fra);
  EXPECT_EQ(f.FixedTextAt(4, 64), "VSIG");
  EXPECT_DOUBLE_EQ(f.F64At(104), 1e-3);
  EXPECT_DOUBLE_EQ(f.F64At(136), kUnset);
  EXPECT_EQ(f.FixedTextAt(164, 64), "OUT");
}

// Fills the set-up first, so the reset has values to undo and the test does not merely see what
// start-up left.
TEST_F(SimsetTest, DefaultsAfterReset) {
  FillSetup();
  ResetSimulationSetup();
  const SimulationSetup& s = Doc().gSimSetup;
  EXPECT_EQ(s.active, 0);  // New gives no set-up commands although saving is on
  EXPECT_EQ(s.saveState, 1);
  EXPECT_EQ(s.acPoints, 10);
  EXPECT_EQ(s.acStart, kUnset);
  EXPECT_EQ(s.fourierHarmonics, 9);
  EXPECT_EQ(s.dcNestedStart, 0);
  EXPECT_EQ(s.dcNestedStep, 0);
  EXPECT_EQ(s.dcStop, 0);
  EXPECT_EQ(s.printState, -1);
  // Slots 3 and 4 do not come out empty: the reset puts their default names back.
  EXPECT_EQ(Items(s.printSlots[3].variables), (std::vector<std::string>{"INOISE", "ONOISE"}));
  EXPECT_EQ(Items(s.printSlots[4].variables), (std::vector<std::string>{"HD2", "HD3", "SIM2", "DIM2", "DIM3"}));
  EXPECT_EQ(s.printSlots[1].analysis, 1);
  EXPECT_EQ(s.sensVariables.count, 0);
  EXPECT_STREQ(s.reservedText1592, "kept");  // only start-up sets it
  EXPECT_EQ(Doc().gFraSetup.tss, kUnset);
  EXPECT_EQ(Doc().gFraSetup.values.count, 0);
  EXPECT_EQ(Doc().gPostDirectivesState, -1);
  EXPECT_EQ(Doc().gAutoplotState, -1);
  EXPECT_STREQ(Doc().gPrintFileName, "");
}

// Compares the state before writing with the state after reading, then writes once more and
// compares the two files byte for byte.
TEST_F(SimsetTest, WholeBlockRoundTripWith32AutoplotSetups) {
  FillSetup();
  FillAutoplot();
  Snapshot before = Take();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(WriteSimsetBlock(f, Doc()).code, simset_err::kWriteOk);
  // Leaves the file at its end, which is why it is rewound before the read below.
  std::vector<std::uint8_t> written = FileBytes(f);

  // A freshly started editor reads it back whole.
  InitSimulationSetup();
  ResetSimulationSetup();
  std::rewind(f);
  SimsetRead read = ReadSimsetBlock(f, Doc());
  ASSERT_EQ(read.code, simset_err::kReadOk) << Texts(read.messages);
  EXPECT_TRUE(read.messages.empty());
  // The reader must stop exactly behind the block; a byte left over would mean that writer and
  // reader disagree on the length.
  EXPECT_EQ(std::fgetc(f), EOF);
  Snapshot after = Take();
  EXPECT_EQ(after.setup, before.setup);
  EXPECT_EQ(after.fra, before.fra);
  EXPECT_EQ(after.graphs, before.graphs);
  EXPECT_EQ(after.traces, before.traces);
  EXPECT_EQ(after.lists, before.lists);
  EXPECT_EQ(Doc().gAutoplotGraphs[4].traceCount, 17);
  // The room after reading is four more than the 17 traces. Take() clears this field in its
  // copies, so it is checked here by itself.
  EXPECT_EQ(Doc().gAutoplotGraphs[4].traceCapacity, 21);
  EXPECT_EQ(Items(Doc().gSimSetup.sensVariables), (std::vector<std::string>{"V(OUT)", "V(IN)", "<absent>"}));

  std::FILE* again = std::tmpfile();
  ASSERT_EQ(WriteSimsetBlock(again, Doc()).code, simset_err::kWriteOk);
  EXPECT_EQ(FileBytes(again), written);
  std::fclose(again);
  std::fclose(f);
  EXPECT_TRUE(ui_->Shown().empty());
}

// Writes a block of an older (or newer) format the way those versions laid it out.
void WriteVersion(std::FILE* f, int version, const std::vector<std::uint8_t>& fra403 = {}) {
  // The sections follow in the order in which the reader takes them, and later versions only add
  // to the end: from 401 the print digits, print-to-file word and file name, from 402 the minimum
  // save interval, from 403 the frequency response record and its list.
  WriteBlockName(f, ">SIMSET BLOCK<");
  qv::WriteLE32(f, version);
  qv::WriteLE32(f, 1656);
  std::vector<std::uint8_t> image = SimulationSetupImage(Doc().gSimSetup);
  qv::WriteFileBytes(f, image.data(), image.size());
  const SimulationSetup& s = Doc().gSimSetup;
  WriteNamedStringList(f, s.sensVariables, "OPVARSTART");
  WriteNamedStringList(f, s.fourierVariables, "FOURVARSTART");
  WriteNamedValueList(f, s.temperatures, "TEMPVALSTART");
  WriteNamedValueList(f, s.stepValues, "STEPVALSTART");
  WriteNamedStringList(f, s.saveVariables, "SAVEVARSTART");
  for (const PrintSlot& p : s.printSlots) WriteNamedStringList(f, p.variables, "PRINTVARSTART");
  WriteBlockName(f, ">RUNOPT BLOCK<");
  qv::WriteLE32(f, 0);
  WritePlotBlock(f, Doc());
  WriteBlockName(f, ">POST BLOCK<");
  // The post state is 1, and the two words after it are 0.
  for (int i = 0; i < 3; ++i) qv::WriteLE32(f, i == 0 ? 1 : 0);
  if (version >= 401) {
    qv::WriteLE32(f, 8);
    qv::WriteLE32(f, 1);
    // The initialiser fills the rest of the array with zeros, so all 512 bytes written are
    // defined.
    char name[512] = "print.txt";
    qv::WriteFileBytes(f, name, sizeof name);
  }
  if (version >= 402) {
    qv::ByteWriter w;
    w.F64(1e-9);
    qv::WriteFileBytes(f, w.bytes().data(), 8);
  }
  // The caller supplies the shorter record of this version. The list after it has one value, so
  // that the test can see it being dropped.
  if (version == 403) {
    qv::WriteFileBytes(f, fra403.data(), fra403.size());
    ValueList values;
    AppendValue(&values, 1);
    WriteNamedValueList(f, values, "FRAVALSTART");
    FreeValueList(&values);
  } else if (version >= 404) {
    std::vector<std::uint8_t> fra = FraSetupImage(Doc().gFraSetup);
    qv::WriteFileBytes(f, fra.data(), fra.size());
    WriteNamedValueList(f, Doc().gFraSetup.values, "FRAVALSTART");
  }
  // Leaves the file ready for reading from the marker on.
  std::rewind(f);
}

// Versions 400 to 404 and 409 are read, and the fields a version does not have must come out with
// their default values. 399 and 410, just outside that range, are refused.
TEST_F(SimsetTest, EveryReadableVersion) {
  FillSetup();
  // The 403 record: the first 136 bytes of today's record and 16 bytes not taken.
  std::vector<std::uint8_t> fra403 = FraSetupImage(Doc().gFraSetup);
  // The step variable at 4 and tss at 104 lie within the first 136 bytes and are still read. The
  // positive node at 164 is cut off, so it is expected only from 404 on.
  fra403.resize(152);
  for (int v : {400, 401, 402, 403, 404, 409}) {
    // Empties the lists before they are filled again; without it the appended 42 would pile up,
    // and the count of 1 expected from 404 on would be wrong.
    ResetSimulationSetup();
    FillSetup();
    std::FILE* f = std::tmpfile();
    WriteVersion(f, v, fra403);
    // Clears the set-up just written, so that the values checked below can only come from the
    // file.
    ResetSimulationSetup();
    Doc().gPrintDigits = 3;  // the reset before the read must clear it
    SimsetRead read = ReadSimsetBlock(f, Doc());
    ASSERT_EQ(read.code, simset_err::kReadOk) << v << ": " << Texts(read.messages);
    EXPECT_EQ(Doc().gSimSetup.acPoints, 101) << v;
    EXPECT_EQ(Items(Doc().gSimSetup.saveVariables), (std::vector<std::string>{"V(1)", "I(R1)"}));
    EXPECT_EQ(Doc().gPostDirectivesState, 1);
    EXPECT_EQ(Doc().gPrintDigits, v >= 401 ? 8 : 0) << v;
    EXPECT_STREQ(Doc().gPrintFileName, v >= 401 ? "print.txt" : "") << v;
    EXPECT_EQ(Doc().gTransientSaveMin, v >= 402 ? 1e-9 : 0) << v;
    EXPECT_EQ(Doc().gFraSetup.state, v >= 403 ? 1 : -1) << v;
    EXPECT_STREQ(Doc().gFraSetup.stepVariable, v >= 403 ? "VSIG" : "") << v;
    EXPECT_EQ(Doc().gFraSetup.tss, v >= 403 ? 1e-3 : kUnset) << v;
    // 403 records carry no measurement nodes, and its value list is dropped.
    EXPECT_STREQ(Doc().gFraSetup.positiveNode, v >= 404 ? "OUT" : "") << v;
    EXPECT_EQ(Doc().gFraSetup.values.count, v >= 404 ? 1 : 0) << v;
    std::fclose(f);
  }
  EXPECT_TRUE(ui_->Shown().empty());

  // The rest of the block is written as for a supported version, so the refusal rests on the
  // format word alone. It gives an information message first, then the warning with the error
  // number, and acPoints falls back from 101 to 10.
  for (int v : {399, 410}) {
    FillSetup();
    std::FILE* f = std::tmpfile();
    WriteVersion(f, v);
    SimsetRead read = ReadSimsetBlock(f, Doc());
    EXPECT_EQ(read.code, simset_err::kUnsupportedFormat);
    ASSERT_EQ(read.messages.size(), 2u);
    EXPECT_EQ(read.messages[0].kind, ReadMessageKind::kInfo);
    EXPECT_EQ(read.messages[0].text, "Simulation setup data format " + std::to_string(v) +
                                         " not supported by this version");
    EXPECT_EQ(read.messages[1].kind, ReadMessageKind::kWarning);
    EXPECT_EQ(read.messages[1].text, "Error number 421 reading simulation setup");
    EXPECT_EQ(Doc().gSimSetup.acPoints, 10);
    std::fclose(f);
  }
}

// Where the named block starts in a written file.
long BlockAt(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  // Returns the first match, so for a name that occurs several times, such as PLOTVARSTART, it
  // gives the earliest one.
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  EXPECT_NE(at, bytes.end()) << name;
  return static_cast<long>(at - bytes.begin());
}

// Every field of the blocks that can fail gives its own code and leaves the
// default set-up; the plot block's reader gives the same code read alone.
TEST_F(SimsetTest, DamagedBlocksGiveTheirCodeAndFallBackToDefaults) {
  FillSetup();
  FillAutoplot();
  // The first graph gets a second trace after one with a long list, so that
  // a file cut inside the second trace still holds the room its count asks.
  AutoplotGraphSetup& first = Doc().gAutoplotGraphs[0];
  // With its terminator this entry takes 201 bytes, and its length word another 4.
  AppendVariable(&first.traces[0].variables, std::string(200, 'v').c_str());
  first.traceCount = 2;
  std::FILE* w = std::tmpfile();
  ASSERT_EQ(WriteSimsetBlock(w, Doc()).code, simset_err::kWriteOk);
  const std::vector<std::uint8_t> good = FileBytes(w);
  std::fclose(w);
  const long runopt = BlockAt(good, ">RUNOPT BLOCK<");
  const long plot = BlockAt(good, ">PLOT BLOCK<");
  const long post = BlockAt(good, ">POST BLOCK<");
  // The 16-byte block name is followed by three words: autoplot state, current graph and graph
  // count.
  const long graph0 = plot + 16 + 12;
  const long trace0 = graph0 + kAutoplotGraphSize;
  // Its list: name, count, "V(N0) V(M0)" and the long entry.
  const long trace1 = trace0 + kAutoplotTraceSize + 16 + 4 + (4 + 12) + (4 + 201);
  // The list of the first trace takes 16 + 4 + 16 + 205 = 241 bytes, so the second trace starts
  // that far behind the first trace image. Both assertions check this arithmetic against the file
  // really written, and end the test before a wrong offset can damage the wrong field.
  ASSERT_EQ(BlockAt(good, "PLOTVARSTART"), trace0 + kAutoplotTraceSize);
  ASSERT_EQ(std::string(good.begin() + trace1 + kAutoplotTraceSize, good.begin() + trace1 + kAutoplotTraceSize + 12),
            "PLOTVARSTART");

  // One kind of damage: the file is cut, or one word is overwritten. A cut at the start of a field
  // removes that field, so a file of 16 bytes has its marker but no format word. The first list
  // name is at 24 + 1656 = 1680, after the marker, two words and the record. In the post block the
  // marker and five words take 36 bytes, so the file name starts at post + 36 and the save
  // interval 512 bytes later.
  struct Case {
    const char* what;
    long cutAt;    // file cut to this many bytes (-1: not cut)
    long patchAt;  // little-endian word patched at this offset (-1: none)
    std::int32_t patch;
    simset_err::ReadCode code;
  } cases[] = {
      {"empty file", 0, -1, 0, simset_err::kSimsetMarker},
      {"wrong marker", -1, 0, 0x58585858, simset_err::kNotSimsetMarker},
      {"no format word", 16, -1, 0, simset_err::kFormatWord},
      {"no size word", 20, -1, 0, simset_err::kSizeWord},
      {"record cut short", 100, -1, 0, simset_err::kSetupRecord},
      {"list name wrong", -1, 24 + 1656, 0x58585858, simset_err::kList},
      {"run option marker cut", runopt + 8, -1, 0, simset_err::kRunOptionMarker},
      {"run option marker wrong", -1, runopt, 0x58585858, simset_err::kNotRunOptionMarker},
      {"no run option", runopt + 16, -1, 0, simset_err::kRunOption},
      {"plot marker cut", plot + 8, -1, 0, simset_err::kPlotMarker},
      {"plot marker wrong", -1, plot, 0x58585858, simset_err::kNotPlotMarker},
      {"no autoplot state", plot + 16, -1, 0, simset_err::kAutoplotState},
      {"no current graph", plot + 20, -1, 0, simset_err::kCurrentGraph},
      {"no graph count", plot + 24, -1, 0, simset_err::kGraphCount},
      {"33 graphs", -1, plot + 24, 33, simset_err::kTooManyGraphs},
      {"negative graph count", -1, plot + 24, -1, simset_err::kTooManyGraphs},
      {"graph image cut short", graph0 + 100, -1, 0, simset_err::kGraphImage},
      {"trace count beyond the file", -1, graph0 + 664, 1 << 24, simset_err::kNoTraceRoom},
      {"negative trace count", -1, graph0 + 664, -2, simset_err::kNoTraceRoom},
      {"trace image cut short", trace1 + 100, -1, 0, simset_err::kTraceImage},
      {"trace list name wrong", -1, trace0 + kAutoplotTraceSize, 0x58585858, simset_err::kList},
      {"post marker cut", post + 8, -1, 0, simset_err::kPostMarker},
      {"post marker wrong", -1, post, 0x58585858, simset_err::kNotPostMarker},
      {"no post state", post + 16, -1, 0, simset_err::kPostState},
      {"no first post word", post + 20, -1, 0, simset_err::kPostWord1},
      {"no second post word", post + 24, -1, 0, simset_err::kPostWord2},
      {"no print digits", post + 28, -1, 0, simset_err::kPrintDigits},
      {"no print-to-file word", post + 32, -1, 0, simset_err::kPrintToFile},
      {"print file name cut short", post + 100, -1, 0, simset_err::kPrintFileName},
      {"no minimum save interval", post + 36 + 512, -1, 0, simset_err::kTransientSaveMin},
      {"frequency response record cut short", post + 36 + 512 + 8 + 100, -1, 0, simset_err::kFraSetup},
      {"frequency response list cut", static_cast<long>(good.size()) - 2, -1, 0, simset_err::kList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the undamaged bytes, so damage does not add up.
    std::vector<std::uint8_t> bytes = good;
    if (c.cutAt >= 0) bytes.resize(static_cast<std::size_t>(c.cutAt));
    if (c.patchAt >= 0) {
      // The writer lays the word out in little-endian order, as in the file, whatever the byte
      // order of the machine.
      qv::ByteWriter word;
      word.I32(c.patch);
      std::copy(word.bytes().begin(), word.bytes().end(), bytes.begin() + c.patchAt);
    }
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    // No reset comes before this call: falling back to the defaults is the reader's own task, as
    // the checks below require.
    SimsetRead read = ReadSimsetBlock(f, Doc());
    EXPECT_EQ(read.code, c.code);
    ASSERT_FALSE(read.messages.empty());
    // Other messages may come first, but the warning with the code must be the last.
    EXPECT_EQ(read.messages.back().kind, ReadMessageKind::kWarning);
    EXPECT_EQ(read.messages.back().text,
              "Error number " + std::to_string(static_cast<int>(c.code)) + " reading simulation setup");
    EXPECT_EQ(Doc().gSimSetup.active, 0);
    EXPECT_EQ(Doc().gSimSetup.sensVariables.count, 0);
    EXPECT_EQ(Doc().gAutoplotCount, 0);
    EXPECT_EQ(Doc().gPrintDigits, 0);

    // The plot block read alone, from its marker on.
    const long damageAt = c.cutAt >= 0 ? c.cutAt : c.patchAt;
    // Only damage from the plot marker up to the post marker can be seen by the plot reader; other
    // cases are skipped.
    if (damageAt >= plot && damageAt < post) {
      std::fseek(f, plot, SEEK_SET);
      // ReadPlotBlock is called here without the fallback of the whole reader, so the set-up is
      // reset before and after it to keep the cases apart.
      ResetSimulationSetup(Doc());
      EXPECT_EQ(ReadPlotBlock(f, Doc()), c.code);
      ResetSimulationSetup(Doc());
    }
    std::fclose(f);
  }
  EXPECT_TRUE(ui_->Shown().empty());
}

// The length word says 300, and 301 bytes follow with the terminator, so the entry itself is
// complete and is refused for its length. The result 1 means failure.
TEST_F(SimsetTest, ListEntryOf300CharactersIsRefused) {
  std::FILE* f = std::tmpfile();
  WriteBlockName(f, "OPVARSTART");
  qv::WriteLE32(f, 1);
  qv::WriteLE32(f, 300);
  std::string text(300, 'v');
  qv::WriteFileBytes(f, text.c_str(), 301);
  std::rewind(f);
  VariableList list;
  EXPECT_EQ(ReadNamedStringList(f, &list, "OPVARSTART"), 1);
  FreeVariableList(&list);
  std::fclose(f);

  // The writer never produces such an entry: it is cut so the file opens again.
  VariableList longList;
  AppendVariable(&longList, text.c_str());
  longList.items[0][0] = 'w';
  // 255 characters and the terminator make 256 bytes.
  EXPECT_EQ(std::strlen(longList.items[0]), 255u);
  FreeVariableList(&longList);
}

TEST_F(SimsetTest, PlotBlockCounts) {
  // 32 set-ups are read; 33 are refused with 505.
  for (int count : {32, 33}) {
    std::FILE* f = std::tmpfile();
    WriteBlockName(f, ">PLOT BLOCK<");
    qv::WriteLE32(f, 1);
    // Index 40 is not refused; the reader puts it back to 0, as checked below.
    qv::WriteLE32(f, 40);  // current index beyond the set-ups in use
    qv::WriteLE32(f, count);
    AutoplotGraphSetup g;
    ResetAutoplotGraphFields(&g);
    std::vector<std::uint8_t> image = AutoplotGraphImage(g);
    // The file really holds as many images as the count says, so 33 is refused because of the
    // limit and not for missing data.
    for (int i = 0; i < count; ++i) qv::WriteFileBytes(f, image.data(), image.size());
    std::rewind(f);
    ClearAutoplotGraphs(Doc());
    EXPECT_EQ(ReadPlotBlock(f, Doc()), count == 32 ? simset_err::kReadOk : simset_err::kTooManyGraphs);
    if (count == 32) {
      EXPECT_EQ(Doc().gAutoplotCount, 32);
      EXPECT_EQ(Doc().gAutoplotCurrent, 0);
    }
    std::fclose(f);
  }
}

// Opening /dev/full succeeds, but each write to it fails as on a full disk.
TEST_F(SimsetTest, WriteFailureReportsItsCode) {
  std::FILE* f = std::fopen("/dev/full", "wb");
  if (!f) GTEST_SKIP() << "/dev/full is not available";
  // Without a buffer each write fails at once. With one, small writes would seem to succeed and
  // the error would appear only on flushing.
  std::setvbuf(f, nullptr, _IONBF, 0);
  // The marker and the format word fail; the later code counts.
  SimsetWrite write = WriteSimsetBlock(f, Doc());
  EXPECT_EQ(write.code, simset_err::kWriteFormatWord);
  ASSERT_EQ(write.messages.size(), 1u);
  EXPECT_EQ(write.messages[0].kind, ReadMessageKind::kWarning);
  EXPECT_EQ(write.messages[0].text, "Error 303 saving simulation setup");
  std::fclose(f);
  // Without a file there is nothing to write, and that counts as success.
  EXPECT_EQ(WriteSimsetBlock(nullptr, Doc()).code, simset_err::kWriteOk);
  EXPECT_TRUE(ui_->Shown().empty());
}

TEST(SetupLists, FieldTexts) {
  ValueList values;
  // A word that is no number is skipped, so two values are left, and the suffix k multiplies by
  // 1000. In the field text each value is followed by a blank, unlike the variable text below.
  EXPECT_EQ(SetValueListFromText(&values, "27 warm 1.5k"), 2);
  EXPECT_DOUBLE_EQ(values.values[1], 1500);
  EXPECT_EQ(ValueListFieldText(values), "27 1500 ");
  EXPECT_EQ(SetValueListFromText(&values, "    "), 0);
  FreeValueList(&values);

  VariableList vars;
  // Blanks and line ends both separate entries, and empty lines add none.
  EXPECT_EQ(SetVariableListFromLines(&vars, "V(1) V(2)\r\n\r\n  I(R1)\n"), 3);
  EXPECT_EQ(VariableListFieldText(vars), "V(1) V(2) I(R1)");
  EXPECT_EQ(vars.capacity, 16);
  // Three entries and 20 more make 23, which exceeds the room for 16 and takes it to 32.
  for (int i = 0; i < 20; ++i) AppendVariable(&vars, "V(LONGNAME)");
  EXPECT_EQ(vars.capacity, 32);
  // After two long names the line has 39 characters, just short of 40, so a third is added and
  // makes 51. With the line end and the next name and its blank that is 51 + 2 + 12 = 65.
  std::string lines = VariableListLinesText(vars, 45);
  // A line ends after the entry that takes it to 40 characters.
  EXPECT_EQ(lines.substr(0, 65), "V(1) V(2) I(R1) V(LONGNAME) V(LONGNAME) V(LONGNAME)\r\nV(LONGNAME) ");
  FreeVariableList(&vars);
}

}  // namespace
