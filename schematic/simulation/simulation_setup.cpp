/*
 * Keeps the simulation settings of the schematic in global records, gives them defaults, and
 * converts the two large ones to and from byte images with fixed offsets. InitSimulationSetup
 * prepares the lists and carried-over fields at start-up; ResetSimulationSetup then supplies the
 * defaults of the analyses and also resets the FRA, autoplot and post-directive state. An image
 * holds the count of a list but not its entries, and the readers leave the lists alone, so list
 * contents have to travel separately. Every offset used by a writer must match the one used by its
 * reader.
 */
#include "schematic/simulation/simulation_setup.h"

#include <cstring>

#include "common/spice_number.h"
#include "schematic/simulation/autoplot_setup.h"

SimulationSetup gSimSetup;
// These print and run settings lie outside gSimSetup: ResetSimulationSetup zeroes them, but
// neither image function carries them.
std::int32_t gPrintDigits = 0;
std::int32_t gPrintToFile = 0;
char gPrintFileName[512] = {};
double gTransientSaveMin = 0;
FraSetup gFraSetup;
std::int32_t gRunOptions = 0;

namespace {

// Marks a number that was not given, which keeps it distinct from a field whose default is a real
// 0, such as tranStep.
constexpr double kUnset = qv::kUndefinedValue;

const char* const kNoiseDefaults[] = {"INOISE", "ONOISE"};
const char* const kDistortionDefaults[] = {"HD2", "HD3", "SIM2", "DIM2", "DIM3"};

template <std::size_t N>
void ClearText(char (&text)[N]) {
  // Clears the whole array, not just its first character, so no remains of a longer old text stay
  // behind the terminator. Taking the array by reference makes N its real size; a plain pointer
  // would not compile here.
  std::memset(text, 0, N);
}

// Fills a default list; running out of memory leaves it empty.
template <std::size_t N>
void FillDefaultList(VariableList* list, const char* const (&names)[N]) {
  // Emptied first, so that filling a list again replaces the names instead of adding them a second
  // time.
  FreeVariableList(list);
  for (const char* name : names) {
    if (!AppendVariable(list, name)) {
      // Drops the names already added: if the third of five fails, the first two go as well, and
      // no caller sees a partial default list.
      FreeVariableList(list);
      return;
    }
  }
}

}  // namespace

// Works on the global record only. ReadFraSetupImage does not call this, while ConvertFraSetup403
// relies on it for the fields its older record lacks.
void ResetFraSetup() {
  ClearValueList(&gFraSetup.values);
  gFraSetup.state = -1;
  ClearText(gFraSetup.stepVariable);
  gFraSetup.sweepKind = 0;
  gFraSetup.pointsPerDecade = 1;
  gFraSetup.start = gFraSetup.stop = gFraSetup.step = 0;
  // The sweep limits start at a real 0, but these four start as unset, so a value left out can be
  // told from a zero that was entered.
  gFraSetup.tss = gFraSetup.tdmax = gFraSetup.trmax = gFraSetup.nper = kUnset;
  gFraSetup.reserved[0] = gFraSetup.reserved[1] = kUnset;
  ClearText(gFraSetup.positiveNode);
  ClearText(gFraSetup.negativeNode);
  gFraSetup.reserved292 = 0;
}

// Prepares the record once at start-up. It does not set the analysis states or their default
// values; those come from ResetSimulationSetup.
void InitSimulationSetup() {
  SimulationSetup& s = gSimSetup;
  s.active = 0;
  // Start-up finds every list empty; freeing rather than forgetting them lets
  // a second start-up (tests do that) leave nothing behind.
  FreeVariableList(&s.sensVariables);
  FreeVariableList(&s.fourierVariables);
  FreeValueList(&s.temperatures);
  FreeValueList(&s.stepValues);
  FreeVariableList(&s.saveVariables);
  for (PrintSlot& slot : s.printSlots) FreeVariableList(&slot.variables);
  FreeValueList(&gFraSetup.values);
  // ResetSimulationSetup does not touch reserved712, reserved904, reserved1364, reserved1460 or
  // the three reserved texts, so this is where they get their starting values. Values read from an
  // image later survive a reset.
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
  InitAutoplotGraphs();
  ClearPostDirectivesState();
}

// Returns all the analysis sections to their defaults. Each section state becomes -1 except that
// of the saved data, which starts at 1. Lists are freed before anything refills them, so the
// function can be called on a setup in use.
void ResetSimulationSetup() {
  SimulationSetup& s = gSimSetup;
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
  // Unset rather than 0, because a delay of 0 is itself a meaningful entry.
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
    // Each slot is tied to the analysis of the same index, so slot 3 prints analysis 3. The
    // default lists below depend on this numbering.
    s.printSlots[i].analysis = i;
  }
  // Has to follow the loop, which empties every slot. The noise and distortion slots get their
  // names here but stay switched off.
  FillDefaultList(&s.printSlots[3].variables, kNoiseDefaults);
  FillDefaultList(&s.printSlots[4].variables, kDistortionDefaults);
  s.printState = -1;
  s.printCurrentSlot = 0;
  s.alterState = -1;
  s.alterReserved[0] = s.alterReserved[1] = 0;

  ClearAutoplotGraphs();
  ResetPostDirectivesState();
  gRunOptions = 0;
  gPrintDigits = 0;
  gPrintToFile = 0;
  ClearText(gPrintFileName);
  // Freed before ResetFraSetup, which calls ClearValueList on this list and not FreeValueList.
  FreeValueList(&gFraSetup.values);
  ResetFraSetup();
  gTransientSaveMin = 0;
}

// Builds the record at fixed offsets from its own start, so a field added or widened in the
// structure must not shift the ones here.
std::vector<std::uint8_t> SimulationSetupImage(const SimulationSetup& s) {
  qv::ByteWriter out(kSimulationSetupSize);
  RecordImageWriter w{out};
  w.Int(0, s.active);
  w.Int(4, s.biasState);
  w.Int(8, s.opOn);
  w.Int(12, s.tfOn);
  w.Text(16, s.tfOutput);
  w.Text(80, s.tfInput);
  w.Int(144, s.sensOn);
  // Only the count goes into the 12 bytes from 148 to 160. The entries are not part of the image,
  // and the reader skips this place.
  w.List(148, s.sensVariables.count);
  w.Int(160, s.dcState);
  w.Int(164, s.dcReserved);
  w.Text(168, s.dcVariable);
  w.Dbl(232, s.dcStart);
  w.Dbl(240, s.dcStop);
  w.Dbl(248, s.dcStep);
  w.Int(256, s.dcNestedOn);
  w.Text(260, s.dcNestedVariable);
  // The name takes 64 bytes from 260 and ends at 324, while the next double starts at 328, a
  // multiple of 8. The gap is written as zero so that its bytes are defined.
  w.Int(324, 0);
  w.Dbl(328, s.dcNestedStart);
  w.Dbl(336, s.dcNestedStop);
  w.Dbl(344, s.dcNestedStep);
  w.Int(352, s.acState);
  w.Int(356, s.acSweepType);
  w.Int(360, s.acPoints);
  w.Int(364, 0);
  w.Dbl(368, s.acStart);
  w.Dbl(376, s.acStop);
  w.Int(384, s.noiseOn);
  w.Text(388, s.noiseOutput);
  w.Text(452, s.noiseInput);
  w.Int(516, s.noiseInterval);
  w.Int(520, s.distoOn);
  w.Text(524, s.distoLoad);
  w.Int(588, s.distoInterval);
  w.Dbl(592, s.distoRefPower);
  w.Dbl(600, s.distoF2Ratio);
  w.Dbl(608, s.distoF2Amplitude);
  w.Int(616, s.tranState);
  w.Int(620, 0);
  w.Dbl(624, s.tranStep);
  w.Dbl(632, s.tranStop);
  w.Dbl(640, s.tranCeiling);
  w.Dbl(648, s.tranDelay);
  w.Int(656, s.tranUic);
  w.Int(660, 0);
  w.Int(664, s.fourierState);
  w.Int(668, 0);
  w.Dbl(672, s.fourierFrequency);
  w.Int(680, s.fourierHarmonics);
  w.List(684, s.fourierVariables.count);
  w.Int(696, s.tempState);
  w.List(700, s.temperatures.count);
  w.Int(712, s.reserved712);
  w.Int(716, 0);
  w.Int(720, s.stepState);
  w.Text(724, s.stepKind);
  w.Text(788, s.stepVariable);
  w.Int(852, s.stepMode);
  w.Int(856, s.stepPoints);
  w.Int(860, 0);
  w.Dbl(864, s.stepStart);
  w.Dbl(872, s.stepStop);
  w.Dbl(880, s.stepIncrement);
  w.List(888, s.stepValues.count);
  w.Int(900, 0);
  w.Int(904, s.reserved904);
  w.Int(908, s.mcState);
  w.Int(912, s.mcRuns);
  w.Int(916, s.mcSeed);
  w.Int(920, s.mcDefaultStatistics);
  w.Int(924, s.mcReserved[0]);
  w.Int(928, s.mcReserved[1]);
  w.Int(932, 0);
  w.Int(936, s.reservedSectionState);
  for (int i = 0; i < 3; ++i) w.Int(940 + 4 * i, s.reservedSectionWords[i]);
  w.Dbl(952, s.reservedSectionValue);
  w.Text(960, s.reservedSectionText);
  w.Int(1216, s.saveState);
  w.Int(1220, s.saveMode);
  w.Int(1224, s.saveVoltagesOnly);
  w.Int(1228, s.saveNoSubcircuits);
  w.Int(1232, s.saveReserved);
  w.Int(1236, s.saveSinglePrecision);
  w.List(1240, s.saveVariables.count);
  w.Int(1252, s.printState);
  w.Int(1256, s.printCurrentSlot);
  for (int i = 0; i < kPrintSlotCount; ++i) {
    // Slots are 20 bytes apart: slot 3 starts at 1260 + 60 = 1320, with its analysis at 1324 and
    // its list at 1328. The five slots end at 1360, where the next field begins.
    std::size_t at = 1260 + 20 * static_cast<std::size_t>(i);
    const PrintSlot& slot = s.printSlots[i];
    w.Int(at, slot.on);
    w.Int(at + 4, slot.analysis);
    w.List(at + 8, slot.variables.count);
  }
  w.Int(1360, 0);
  for (int i = 0; i < 3; ++i) w.Int(1364 + 4 * i, s.reserved1364[i]);
  w.Int(1376, s.alterState);
  w.Int(1380, s.alterReserved[0]);
  w.Int(1384, s.alterReserved[1]);
  w.Int(1388, s.multiRunKind);
  w.Int(1392, s.worstCaseCorners);
  w.Text(1396, s.reservedText1396);
  w.Int(1460, s.reserved1460);
  // Bytes writes at the current position, unlike the helpers that take an offset, so the position
  // is set first. The block is carried through unchanged.
  out.Seek(1464);
  out.Bytes(s.reserved1464, sizeof s.reserved1464);
  w.Text(1528, s.reservedText1528);
  w.Text(1592, s.reservedText1592);
  return out.Take();
}

void ReadSimulationSetupImage(qv::ByteReader& in, SimulationSetup* setup) {
  SimulationSetup& s = *setup;
  // The record may begin anywhere in the stream, so its start is kept as the base for all offsets.
  // With a start of 200, the raw block at 1464 is sought at 1664.
  RecordImageReader r{in, in.pos()};
  s.active = r.Int(0);
  s.biasState = r.Int(4);
  s.opOn = r.Int(8);
  s.tfOn = r.Int(12);
  r.Text(16, s.tfOutput);
  r.Text(80, s.tfInput);
  s.sensOn = r.Int(144);
  // The list count at 148 is passed over, as are the other list counts below; the lists in the
  // setup keep what they held before the call.
  s.dcState = r.Int(160);
  s.dcReserved = r.Int(164);
  r.Text(168, s.dcVariable);
  s.dcStart = r.Dbl(232);
  s.dcStop = r.Dbl(240);
  s.dcStep = r.Dbl(248);
  s.dcNestedOn = r.Int(256);
  r.Text(260, s.dcNestedVariable);
  s.dcNestedStart = r.Dbl(328);
  s.dcNestedStop = r.Dbl(336);
  s.dcNestedStep = r.Dbl(344);
  s.acState = r.Int(352);
  s.acSweepType = r.Int(356);
  s.acPoints = r.Int(360);
  s.acStart = r.Dbl(368);
  s.acStop = r.Dbl(376);
  s.noiseOn = r.Int(384);
  r.Text(388, s.noiseOutput);
  r.Text(452, s.noiseInput);
  s.noiseInterval = r.Int(516);
  s.distoOn = r.Int(520);
  r.Text(524, s.distoLoad);
  s.distoInterval = r.Int(588);
  s.distoRefPower = r.Dbl(592);
  s.distoF2Ratio = r.Dbl(600);
  s.distoF2Amplitude = r.Dbl(608);
  s.tranState = r.Int(616);
  s.tranStep = r.Dbl(624);
  s.tranStop = r.Dbl(632);
  s.tranCeiling = r.Dbl(640);
  s.tranDelay = r.Dbl(648);
  s.tranUic = r.Int(656);
  s.fourierState = r.Int(664);
  s.fourierFrequency = r.Dbl(672);
  s.fourierHarmonics = r.Int(680);
  s.tempState = r.Int(696);
  s.reserved712 = r.Int(712);
  s.stepState = r.Int(720);
  r.Text(724, s.stepKind);
  r.Text(788, s.stepVariable);
  s.stepMode = r.Int(852);
  s.stepPoints = r.Int(856);
  s.stepStart = r.Dbl(864);
  s.stepStop = r.Dbl(872);
  s.stepIncrement = r.Dbl(880);
  s.reserved904 = r.Int(904);
  s.mcState = r.Int(908);
  s.mcRuns = r.Int(912);
  s.mcSeed = r.Int(916);
  s.mcDefaultStatistics = r.Int(920);
  s.mcReserved[0] = r.Int(924);
  s.mcReserved[1] = r.Int(928);
  s.reservedSectionState = r.Int(936);
  for (int i = 0; i < 3; ++i) s.reservedSectionWords[i] = r.Int(940 + 4 * i);
  s.reservedSectionValue = r.Dbl(952);
  r.Text(960, s.reservedSectionText);
  s.saveState = r.Int(1216);
  s.saveMode = r.Int(1220);
  s.saveVoltagesOnly = r.Int(1224);
  s.saveNoSubcircuits = r.Int(1228);
  s.saveReserved = r.Int(1232);
  s.saveSinglePrecision = r.Int(1236);
  s.printState = r.Int(1252);
  s.printCurrentSlot = r.Int(1256);
  for (int i = 0; i < kPrintSlotCount; ++i) {
    std::size_t at = 1260 + 20 * static_cast<std::size_t>(i);
    s.printSlots[i].on = r.Int(at);
    s.printSlots[i].analysis = r.Int(at + 4);
  }
  for (int i = 0; i < 3; ++i) s.reserved1364[i] = r.Int(1364 + 4 * i);
  s.alterState = r.Int(1376);
  s.alterReserved[0] = r.Int(1380);
  s.alterReserved[1] = r.Int(1384);
  s.multiRunKind = r.Int(1388);
  s.worstCaseCorners = r.Int(1392);
  r.Text(1396, s.reservedText1396);
  s.reserved1460 = r.Int(1460);
  in.Seek(r.base + 1464);
  in.Bytes(s.reserved1464, sizeof s.reserved1464);
  r.Text(1528, s.reservedText1528);
  r.Text(1592, s.reservedText1592);
  // Leaves the stream just behind the whole record, whichever field was read last, so the caller
  // can go on with what follows.
  in.Seek(r.base + kSimulationSetupSize);
}

namespace {

// The fields the current record shares with the record of block version 403.
void ReadFraCommonFields(const RecordImageReader& r, FraSetup* f) {
  // The last field read is the double at 128, which ends at 136. Nothing beyond may be added here,
  // because the older record shares only this part.
  f->state = r.Int(0);
  r.Text(4, f->stepVariable);
  f->sweepKind = r.Int(68);
  f->pointsPerDecade = r.Int(72);
  f->start = r.Dbl(80);
  f->stop = r.Dbl(88);
  f->step = r.Dbl(96);
  f->tss = r.Dbl(104);
  f->tdmax = r.Dbl(112);
  f->trmax = r.Dbl(120);
  f->nper = r.Dbl(128);
}

}  // namespace

std::vector<std::uint8_t> FraSetupImage(const FraSetup& f) {
  qv::ByteWriter out(kFraSetupSize);
  RecordImageWriter w{out};
  w.Int(0, f.state);
  w.Text(4, f.stepVariable);
  w.Int(68, f.sweepKind);
  w.Int(72, f.pointsPerDecade);
  // Fills the four bytes between the integer at 72 and the double at 80.
  w.Int(76, 0);
  w.Dbl(80, f.start);
  w.Dbl(88, f.stop);
  w.Dbl(96, f.step);
  w.Dbl(104, f.tss);
  w.Dbl(112, f.tdmax);
  w.Dbl(120, f.trmax);
  w.Dbl(128, f.nper);
  w.Dbl(136, f.reserved[0]);
  w.Dbl(144, f.reserved[1]);
  // As in the main record, only the count is stored; the 12 bytes end at 164, where the node names
  // begin.
  w.List(152, f.values.count);
  w.Text(164, f.positiveNode);
  w.Text(228, f.negativeNode);
  w.Int(292, f.reserved292);
  return out.Take();
}

// Overwrites the scalar and text fields but leaves f->values as it is, so the caller has to deal
// with the old list entries.
void ReadFraSetupImage(qv::ByteReader& in, FraSetup* f) {
  RecordImageReader r{in, in.pos()};
  ReadFraCommonFields(r, f);
  f->reserved[0] = r.Dbl(136);
  f->reserved[1] = r.Dbl(144);
  r.Text(164, f->positiveNode);
  r.Text(228, f->negativeNode);
  f->reserved292 = r.Int(292);
  in.Seek(r.base + kFraSetupSize);
}

// Reads the older record straight into gFraSetup, not into a record passed by the caller.
void ConvertFraSetup403(qv::ByteReader& old) {
  // Comes first so that the node names, the reserved fields and the value list, which the older
  // record does not supply, hold defaults and not the values of an earlier setup.
  ResetFraSetup();
  RecordImageReader r{old, old.pos()};
  ReadFraCommonFields(r, &gFraSetup);
  // Steps over the older record by its own size, not by kFraSetupSize, or the next read would
  // start at the wrong byte.
  old.Seek(r.base + kFraSetup403Size);
}
