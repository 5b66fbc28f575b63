/*
 * Gives the simulation set-up its starting values, releases its lists, and maps its records to and
 * from the byte images kept in the schematic file. Each record layout is written once, as a struct
 * whose call operator pairs the fields with their offsets; RecordImage runs it to build an image
 * and ReadRecordImage to take one apart, so both directions stay in step. The lists own heap
 * memory and have no destructor, so they have to be freed before anything clears them.
 * ResetSimulationSetup can work on a given document, while InitSimulationSetup and
 * FreeSimulationSetup work on Doc().
 */
#include "schematic/model/simulation_setup.h"

#include <cstring>

#include "common/spice_number.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/record_image_fields.h"
#include "schematic/model/schematic_state.h"

namespace {

constexpr double kUnset = qv::kUndefinedValue;

const char* const kNoiseDefaults[] = {"INOISE", "ONOISE"};
const char* const kDistortionDefaults[] = {"HD2", "HD3", "SIM2", "DIM2", "DIM3"};

// Zeroes the whole array and not just its first character, because texts such as gPrintFileName
// are written to the file at full width and would otherwise carry old characters behind the NUL.
template <std::size_t N>
void ClearText(char (&text)[N]) {
  std::memset(text, 0, N);
}

// Fills a default list; running out of memory leaves it empty.
template <std::size_t N>
void FillDefaultList(VariableList* list, const char* const (&names)[N]) {
  FreeVariableList(list);
  for (const char* name : names) {
    // AppendVariable stores a heap copy, which FreeVariableList can free later; a pointer to the
    // literal itself could not be freed.
    if (!AppendVariable(list, name)) {
      FreeVariableList(list);
      return;
    }
  }
}

}  // namespace

// Forgets the values array without freeing it, so the caller must have freed it or know that it
// owns nothing. ResetSimulationSetup frees it just before the call.
void ResetFraSetup(FraSetup& fra) {
  ClearValueList(&fra.values);
  fra.state = -1;
  ClearText(fra.stepVariable);
  fra.sweepKind = 0;
  fra.pointsPerDecade = 1;
  fra.start = fra.stop = fra.step = 0;
  fra.tss = fra.tdmax = fra.trmax = fra.nper = kUnset;
  fra.reserved[0] = fra.reserved[1] = kUnset;
  ClearText(fra.positiveNode);
  ClearText(fra.negativeNode);
  fra.reserved292 = 0;
}

// Prepares Doc() at start-up. It does not set the analysis fields, such as the sweep limits; those
// get their defaults from ResetSimulationSetup.
void InitSimulationSetup() {
  SimulationSetup& s = Doc().gSimSetup;
  s.active = 0;
  // Start-up finds every list empty; freeing rather than forgetting them lets
  // a second start-up (tests do that) leave nothing behind.
  FreeSimulationSetup();
  // Of the reserved fields set from here on, ResetSimulationSetup repeats only mcReserved. The
  // others keep through a reset whatever they hold, including values read from a file.
  s.reserved712 = 0;
  s.reserved904 = 0;
  s.mcReserved[0] = s.mcReserved[1] = 0;
  for (std::int32_t& w : s.reserved1364) w = 0;
  s.reserved1460 = 0;
  s.mcDefaultStatistics = 0;
  s.printState = 0;
  ClearText(s.reservedText1396);
  ClearText(s.reservedText1528);
  ClearText(s.reservedText1592);
  // InitAutoplotGraphs returns a number of failures, and the user gets one box for each.
  for (int failed = InitAutoplotGraphs(Doc()); failed > 0; --failed) ErrorBox(0, "%s", kAutoplotInitFailedText);
  ClearPostDirectivesState(Doc());
}

// Releases the lists of the set-up, the frequency response values and the autoplot traces of
// Doc(), and leaves the plain fields as they are. A list added to SimulationSetup has to be freed
// here and in ResetSimulationSetup as well.
void FreeSimulationSetup() {
  SimulationSetup& s = Doc().gSimSetup;
  FreeVariableList(&s.sensVariables);
  FreeVariableList(&s.fourierVariables);
  FreeValueList(&s.temperatures);
  FreeValueList(&s.stepValues);
  FreeVariableList(&s.saveVariables);
  for (PrintSlot& slot : s.printSlots) FreeVariableList(&slot.variables);
  FreeValueList(&Doc().gFraSetup.values);
  FreeAutoplotTraces(Doc());
}

void ResetSimulationSetup() { ResetSimulationSetup(Doc()); }

// Brings the set-up of d to its defaults, freeing each list on the way, so the lists must be
// either empty or properly owned on entry. ReadSimsetBlock relies on this both before a read and
// after a failed one.
void ResetSimulationSetup(SchematicDocument& d) {
  SimulationSetup& s = d.gSimSetup;
  s.active = 0;
  // Bias point
  s.biasState = -1;
  s.opOn = s.tfOn = s.sensOn = 0;
  ClearText(s.tfOutput);
  ClearText(s.tfInput);
  FreeVariableList(&s.sensVariables);
  // Reserved section
  s.reservedSectionState = -1;
  for (std::int32_t& w : s.reservedSectionWords) w = 0;
  s.reservedSectionValue = 0;
  ClearText(s.reservedSectionText);
  // DC sweep
  s.dcState = -1;
  s.dcReserved = 0;
  ClearText(s.dcVariable);
  s.dcStart = s.dcStop = s.dcStep = 0;
  s.dcNestedOn = 0;
  ClearText(s.dcNestedVariable);
  s.dcNestedStart = s.dcNestedStop = s.dcNestedStep = 0;
  // Transient and Fourier
  s.tranState = -1;
  s.tranStep = s.tranStop = 0;
  // These two start as kUnset, unlike the step and stop above, which start at 0; code that tests
  // for a missing value has to keep the two apart.
  s.tranCeiling = s.tranDelay = kUnset;
  s.tranUic = 0;
  s.fourierState = -1;
  s.fourierFrequency = kUnset;
  s.fourierHarmonics = 9;
  FreeVariableList(&s.fourierVariables);
  // AC sweep, noise, distortion
  s.acState = -1;
  s.acSweepType = 0;
  s.acPoints = 10;
  s.acStart = s.acStop = kUnset;
  s.noiseOn = 0;
  ClearText(s.noiseOutput);
  ClearText(s.noiseInput);
  s.noiseInterval = 0;
  s.distoOn = 0;
  ClearText(s.distoLoad);
  s.distoInterval = 0;
  s.distoRefPower = s.distoF2Ratio = s.distoF2Amplitude = kUnset;
  // Temperature
  s.tempState = -1;
  FreeValueList(&s.temperatures);
  // Parametric step
  s.stepState = -1;
  ClearText(s.stepKind);
  ClearText(s.stepVariable);
  s.stepMode = 0;
  s.stepPoints = 1;
  s.stepStart = s.stepStop = s.stepIncrement = 0;
  FreeValueList(&s.stepValues);
  // Monte Carlo and worst case
  s.mcState = -1;
  s.mcRuns = s.mcSeed = s.mcDefaultStatistics = 0;
  s.mcReserved[0] = s.mcReserved[1] = 0;
  s.multiRunKind = 0;
  s.worstCaseCorners = 0;
  // Saved data
  s.saveState = 1;
  s.saveMode = s.saveVoltagesOnly = s.saveNoSubcircuits = s.saveReserved = s.saveSinglePrecision = 0;
  FreeVariableList(&s.saveVariables);
  // Printed data
  for (int i = 0; i < kPrintSlotCount; ++i) {
    FreeVariableList(&s.printSlots[i].variables);
    s.printSlots[i].on = 0;
    s.printSlots[i].analysis = i;
  }
  // The loop above has emptied every slot, so only slots 3 and 4 start with names in their lists.
  // Their on flag stays 0 like the others.
  FillDefaultList(&s.printSlots[3].variables, kNoiseDefaults);
  FillDefaultList(&s.printSlots[4].variables, kDistortionDefaults);
  s.printState = -1;
  s.printCurrentSlot = 0;
  s.alterState = -1;
  s.alterReserved[0] = s.alterReserved[1] = 0;

  ClearAutoplotGraphs(d);
  ResetPostDirectivesState(d);
  d.gRunOptions = 0;
  d.gPrintDigits = 0;
  d.gPrintToFile = 0;
  ClearText(d.gPrintFileName);
  // Must come before ResetFraSetup, which drops the pointer to this array; in the other order the
  // array would leak.
  FreeValueList(&d.gFraSetup.values);
  ResetFraSetup(d.gFraSetup);
  d.gTransientSaveMin = 0;
}

namespace {

// The 1656-byte image of the set-up record.
struct SimulationSetupFields {
  // Setup is deduced as const when an image is built and as non-const when one is read, so one
  // body serves both. The offsets are the file layout, and moving one would make existing files
  // read wrongly. The last text starts at 1592 and has the 64 bytes up to the record's end at
  // 1656.
  template <typename Io, typename Setup>
  void operator()(Io& io, Setup& s) const {
    io.Int(0, s.active);
    io.Int(4, s.biasState);
    io.Int(8, s.opOn);
    io.Int(12, s.tfOn);
    io.Text(16, s.tfOutput);
    io.Text(80, s.tfInput);
    io.Int(144, s.sensOn);
    // A list header fills 12 bytes, here 148 to 159, so the next field starts at 160. The entries
    // themselves are not in the image; they follow it as the named list "OPVARSTART".
    io.ListHeader(148, s.sensVariables);
    io.Int(160, s.dcState);
    io.Int(164, s.dcReserved);
    io.Text(168, s.dcVariable);
    io.Dbl(232, s.dcStart);
    io.Dbl(240, s.dcStop);
    io.Dbl(248, s.dcStep);
    io.Int(256, s.dcNestedOn);
    io.Text(260, s.dcNestedVariable);
    // Bytes 324 to 327 hold no field; they bring the next double to 328, a multiple of eight.
    io.Unused(324);
    io.Dbl(328, s.dcNestedStart);
    io.Dbl(336, s.dcNestedStop);
    io.Dbl(344, s.dcNestedStep);
    io.Int(352, s.acState);
    io.Int(356, s.acSweepType);
    io.Int(360, s.acPoints);
    io.Unused(364);
    io.Dbl(368, s.acStart);
    io.Dbl(376, s.acStop);
    io.Int(384, s.noiseOn);
    io.Text(388, s.noiseOutput);
    io.Text(452, s.noiseInput);
    io.Int(516, s.noiseInterval);
    io.Int(520, s.distoOn);
    io.Text(524, s.distoLoad);
    io.Int(588, s.distoInterval);
    io.Dbl(592, s.distoRefPower);
    io.Dbl(600, s.distoF2Ratio);
    io.Dbl(608, s.distoF2Amplitude);
    io.Int(616, s.tranState);
    io.Unused(620);
    io.Dbl(624, s.tranStep);
    io.Dbl(632, s.tranStop);
    io.Dbl(640, s.tranCeiling);
    io.Dbl(648, s.tranDelay);
    io.Int(656, s.tranUic);
    io.Unused(660);
    io.Int(664, s.fourierState);
    io.Unused(668);
    io.Dbl(672, s.fourierFrequency);
    io.Int(680, s.fourierHarmonics);
    io.ListHeader(684, s.fourierVariables);
    io.Int(696, s.tempState);
    io.ListHeader(700, s.temperatures);
    io.Int(712, s.reserved712);
    io.Unused(716);
    io.Int(720, s.stepState);
    io.Text(724, s.stepKind);
    io.Text(788, s.stepVariable);
    io.Int(852, s.stepMode);
    io.Int(856, s.stepPoints);
    io.Unused(860);
    io.Dbl(864, s.stepStart);
    io.Dbl(872, s.stepStop);
    io.Dbl(880, s.stepIncrement);
    io.ListHeader(888, s.stepValues);
    io.Unused(900);
    io.Int(904, s.reserved904);
    io.Int(908, s.mcState);
    io.Int(912, s.mcRuns);
    io.Int(916, s.mcSeed);
    io.Int(920, s.mcDefaultStatistics);
    io.Int(924, s.mcReserved[0]);
    io.Int(928, s.mcReserved[1]);
    io.Unused(932);
    io.Int(936, s.reservedSectionState);
    // The three words lie at 940, 944 and 948 and end right where the double at 952 begins.
    for (int i = 0; i < 3; ++i) io.Int(940 + 4 * i, s.reservedSectionWords[i]);
    io.Dbl(952, s.reservedSectionValue);
    io.Text(960, s.reservedSectionText);
    io.Int(1216, s.saveState);
    io.Int(1220, s.saveMode);
    io.Int(1224, s.saveVoltagesOnly);
    io.Int(1228, s.saveNoSubcircuits);
    io.Int(1232, s.saveReserved);
    io.Int(1236, s.saveSinglePrecision);
    io.ListHeader(1240, s.saveVariables);
    io.Int(1252, s.printState);
    io.Int(1256, s.printCurrentSlot);
    for (int i = 0; i < kPrintSlotCount; ++i) {
      // A slot takes 20 bytes: two words and a 12-byte list header. Slot 2, for example, starts at
      // 1300 with its list header at 1308, and the five slots end at 1360.
      std::size_t at = 1260 + 20 * static_cast<std::size_t>(i);
      auto& slot = s.printSlots[i];
      io.Int(at, slot.on);
      io.Int(at + 4, slot.analysis);
      io.ListHeader(at + 8, slot.variables);
    }
    io.Unused(1360);
    for (int i = 0; i < 3; ++i) io.Int(1364 + 4 * i, s.reserved1364[i]);
    io.Int(1376, s.alterState);
    io.Int(1380, s.alterReserved[0]);
    io.Int(1384, s.alterReserved[1]);
    io.Int(1388, s.multiRunKind);
    io.Int(1392, s.worstCaseCorners);
    io.Text(1396, s.reservedText1396);
    io.Int(1460, s.reserved1460);
    // Neither InitSimulationSetup nor ResetSimulationSetup touches this field.
    io.Raw(1464, s.reserved1464);
    io.Text(1528, s.reservedText1528);
    io.Text(1592, s.reservedText1592);
  }
};

// The fields the current frequency response record shares with the record of
// block version 403.
struct FraCommonFields {
  // Covers bytes 0 to 135, which have the same meaning in both records. Changing an offset here
  // changes the reading of format 403 files as well as the current record.
  template <typename Io, typename Fra>
  void operator()(Io& io, Fra& f) const {
    io.Int(0, f.state);
    io.Text(4, f.stepVariable);
    io.Int(68, f.sweepKind);
    io.Int(72, f.pointsPerDecade);
    io.Unused(76);
    io.Dbl(80, f.start);
    io.Dbl(88, f.stop);
    io.Dbl(96, f.step);
    io.Dbl(104, f.tss);
    io.Dbl(112, f.tdmax);
    io.Dbl(120, f.trmax);
    io.Dbl(128, f.nper);
  }
};

// The 296-byte image of the frequency response record.
struct FraSetupFields {
  template <typename Io, typename Fra>
  void operator()(Io& io, Fra& f) const {
    FraCommonFields{}(io, f);
    // From here on the layout belongs to the current record alone; the 403 conversion does not
    // read these fields.
    io.Dbl(136, f.reserved[0]);
    io.Dbl(144, f.reserved[1]);
    io.ListHeader(152, f.values);
    io.Text(164, f.positiveNode);
    io.Text(228, f.negativeNode);
    io.Int(292, f.reserved292);
  }
};

}  // namespace

std::vector<std::uint8_t> SimulationSetupImage(const SimulationSetup& s) {
  return RecordImage(kSimulationSetupSize, s, SimulationSetupFields{});
}

// Takes only the record itself. ReadBlocks reads the contents of the lists right after this call,
// in the order in which WriteBlocks wrote them.
void ReadSimulationSetupImage(qv::ByteReader& in, SimulationSetup* setup) {
  ReadRecordImage(in, kSimulationSetupSize, setup, SimulationSetupFields{});
}

std::vector<std::uint8_t> FraSetupImage(const FraSetup& f) { return RecordImage(kFraSetupSize, f, FraSetupFields{}); }

void ReadFraSetupImage(qv::ByteReader& in, FraSetup* f) { ReadRecordImage(in, kFraSetupSize, f, FraSetupFields{}); }

// Fills fra from the older record. The reset comes first so that the fields not taken from that
// record, such as the two nodes and the values list, hold their defaults. It also forgets
// fra.values without freeing, so that list must own nothing on entry; the reset at the start of
// ReadSimsetBlock sees to this.
void ConvertFraSetup403(qv::ByteReader& old, FraSetup& fra) {
  ResetFraSetup(fra);
  // The common fields end at byte 136, so the last 16 of the 152 bytes are not carried over.
  ReadRecordImage(old, kFraSetup403Size, &fra, FraCommonFields{});
}
