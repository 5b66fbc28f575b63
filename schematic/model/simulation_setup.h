// The simulation set-up of the open schematic: which analyses the netlist
// asks the engine for, with their parameters, and which results it saves or
// prints.
//
// Enable states of the options: -1 never set up (the set-up dialog's enable
// box opens the option's dialog first), 0 set up but off, 1 on; only 1 puts
// the option into the netlist. A double of 9.9899001e299 or more is unset
// (9.99e299 is stored).
//
// The record is stored in the schematic file as a 1656-byte image and the
// frequency response set-up as a 296-byte image; the offsets of every field
// are those of WriteSimulationSetupImage / WriteFraSetupImage.
#pragma once

#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/setup_lists.h"

struct SchematicDocument;

constexpr int kSimulationSetupSize = 1656;
constexpr int kFraSetupSize = 296;
constexpr int kPrintSlotCount = 5;
// Values at or above this count as unset.
constexpr double kUnsetThreshold = 9.9899001e299;

// One .PRINT request; slot i belongs to analysis i (0 DC, 1 TRAN, 2 AC,
// 3 NOISE, 4 DISTO, 5 TRAN/ALL); slot 1 holds analysis 5 when every
// transient point is printed.
struct PrintSlot {
  std::int32_t on = 0;
  std::int32_t analysis = 0;
  VariableList variables;
};

struct SimulationSetup {
  std::int32_t active = 0;  // 1: the netlist gets the set-up commands
  // Bias point: .OP, .TF, .SENS
  std::int32_t biasState = -1;
  std::int32_t opOn = 0;
  std::int32_t tfOn = 0;
  char tfOutput[64] = {};
  char tfInput[64] = {};
  std::int32_t sensOn = 0;
  VariableList sensVariables;  // "OPVARSTART"
  // DC sweep
  std::int32_t dcState = -1;
  std::int32_t dcReserved = 0;
  char dcVariable[64] = {};
  double dcStart = 0, dcStop = 0, dcStep = 0;
  std::int32_t dcNestedOn = 0;
  char dcNestedVariable[64] = {};
  double dcNestedStart = 0, dcNestedStop = 0, dcNestedStep = 0;
  // AC sweep with noise and distortion
  std::int32_t acState = -1;
  std::int32_t acSweepType = 0;  // 0 DEC, 1 OCT, 2 LIN
  std::int32_t acPoints = 10;
  double acStart = 0, acStop = 0;
  std::int32_t noiseOn = 0;
  char noiseOutput[64] = {};
  char noiseInput[64] = {};
  std::int32_t noiseInterval = 0;
  std::int32_t distoOn = 0;
  char distoLoad[64] = {};
  std::int32_t distoInterval = 0;
  double distoRefPower = 0, distoF2Ratio = 0, distoF2Amplitude = 0;
  // Transient and Fourier
  std::int32_t tranState = -1;
  double tranStep = 0, tranStop = 0, tranCeiling = 0, tranDelay = 0;
  std::int32_t tranUic = 0;
  std::int32_t fourierState = -1;
  double fourierFrequency = 0;
  std::int32_t fourierHarmonics = 9;
  VariableList fourierVariables;  // "FOURVARSTART"
  // Temperature
  std::int32_t tempState = -1;
  ValueList temperatures;  // "TEMPVALSTART"
  std::int32_t reserved712 = 0;
  // Parametric step
  std::int32_t stepState = -1;
  char stepKind[64] = {};  // "PARAM", or empty for a device or TEMP
  char stepVariable[64] = {};
  std::int32_t stepMode = 0;  // 0 list, 1 linear, 2 decade, 3 octave; +10 tolerances in percent
  std::int32_t stepPoints = 1;
  double stepStart = 0, stepStop = 0, stepIncrement = 0;
  ValueList stepValues;  // "STEPVALSTART"
  std::int32_t reserved904 = 0;
  // Monte Carlo and worst case
  std::int32_t mcState = -1;
  std::int32_t mcRuns = 0;
  std::int32_t mcSeed = 0;
  std::int32_t mcDefaultStatistics = 0;
  std::int32_t mcReserved[2] = {};
  // A reserved section nothing reads; kept as held so files keep their layout.
  std::int32_t reservedSectionState = -1;
  std::int32_t reservedSectionWords[3] = {};
  double reservedSectionValue = 0;
  char reservedSectionText[256] = {};
  // Saved data
  std::int32_t saveState = 1;
  std::int32_t saveMode = 0;  // 0 everything, 1 listed, 2 listed and autoplot variables
  std::int32_t saveVoltagesOnly = 0;
  std::int32_t saveNoSubcircuits = 0;
  std::int32_t saveReserved = 0;
  std::int32_t saveSinglePrecision = 0;
  VariableList saveVariables;  // "SAVEVARSTART"
  // Printed data
  std::int32_t printState = -1;
  std::int32_t printCurrentSlot = 0;
  PrintSlot printSlots[kPrintSlotCount];  // "PRINTVARSTART" x 5
  std::int32_t reserved1364[3] = {};
  std::int32_t alterState = -1;
  std::int32_t alterReserved[2] = {};
  std::int32_t multiRunKind = 0;      // 0 Monte Carlo, 1 worst case
  std::int32_t worstCaseCorners = 0;  // 0 corners and nominal, 1 corners only, 2 none
  char reservedText1396[64] = {};
  std::int32_t reserved1460 = 0;
  std::uint8_t reserved1464[64] = {};
  char reservedText1528[64] = {};
  char reservedText1592[64] = {};
};

// Frequency response analysis, written inside a transient analysis.
struct FraSetup {
  std::int32_t state = -1;
  char stepVariable[64] = {};  // the test signal's V SINE source
  std::int32_t sweepKind = 0;  // 0 linear, 1 decade
  std::int32_t pointsPerDecade = 1;
  double start = 0, stop = 0, step = 0;
  double tss = 0, tdmax = 0, trmax = 0, nper = 0;
  double reserved[2] = {};
  ValueList values;  // "FRAVALSTART"; nothing fills or reads it
  char positiveNode[64] = {};
  char negativeNode[64] = {};
  std::int32_t reserved292 = 0;
};

// Start-up: every list made empty, the words only start-up
// sets cleared, the autoplot table allocated and the post directives state
// cleared. ResetSimulationSetup follows.
void InitSimulationSetup();
// Frees every list and restores every default (autoplot set-ups and post
// directives state included); the start-up-only words keep what they hold.
// Without a document, the open one's.
void ResetSimulationSetup(SchematicDocument& document);
void ResetSimulationSetup();
// Frees every list of the set-up and every autoplot trace array, leaving
// them empty: what the document's set-up owns. Tests call it before their
// state objects go.
void FreeSimulationSetup();
// The frequency response defaults; its value list is emptied without freeing.
void ResetFraSetup(FraSetup& fra);

// Record images, field by field. The readers start at the reader's position,
// leave it after the image and leave the list fields alone: the named lists
// that follow the images in the file fill them.
std::vector<std::uint8_t> SimulationSetupImage(const SimulationSetup& setup);
void ReadSimulationSetupImage(qv::ByteReader& in, SimulationSetup* setup);
std::vector<std::uint8_t> FraSetupImage(const FraSetup& fra);
void ReadFraSetupImage(qv::ByteReader& in, FraSetup* fra);
// The 152-byte frequency response record of set-up block version 403 (its
// first 136 bytes laid out as in the current record): fra is reset and
// takes state, step variable, sweep kind, points, start, stop, step, TSS,
// TDMAX, TRMAX and NPER from it.
constexpr int kFraSetup403Size = 152;
void ConvertFraSetup403(qv::ByteReader& old, FraSetup& fra);
