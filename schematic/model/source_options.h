// Simulation options of independent voltage and current sources.
//
// A V or I source part carries its options in its own attribute array, so
// they travel with the part through the schematic file and the clipboard:
//   slot 0 word DC enabled, 1 text DC value, 2 word AC enabled, 3/4 texts AC
//   magnitude and phase, 5 word chosen function kind, 6 word user-attributes
//   flag, 7 word hide-parameters flag, 8 word first function block (20), 9
//   word the chosen function's block (0 when none), 10 word noise enabled,
//   11 word noise type, 12..17 texts noise parameters, 18/19 empty;
//   from 20 one block per function kind 1..9 that was ever set up, in kind
//   order: kind, state, parameter count n, then n parameter texts (FILE: the
//   file name), and for PWL a point count m and m point texts; then a slot
//   with word 0.
// ("word" is an attribute's code, "text" its text.) While the source dialog
// is open the options are unpacked into gSourceEditState.
#pragma once

#include <cstdint>
#include <string>

struct PartRecord;

constexpr int kSourceFunctionSlots = 10;  // kinds 0..9
constexpr int kSourceFunctionParams = 8;
constexpr int kSourceNoiseParams = 6;
constexpr int kSourceFirstBlockSlot = 20;

enum SourceFunctionKind : std::int32_t {
  kSourceNone = 0,
  kSourceExp = 1,
  kSourceFile = 2,
  kSourcePulse = 3,
  kSourcePwl = 4,
  kSourceSffm = 5,
  kSourceSin = 6,
  kSourceRandom = 7,
  kSourceAm = 8,
  kSourceSfam = 9,
};

struct SourceFunctionState {
  std::int32_t state = -1;  // -1 never set up, 1 accepted once in its dialog
  char params[kSourceFunctionParams][64] = {};
};

struct SourceEditState {
  std::int32_t anySpec = 0;  // the loaded part had options / the dialog turned something on
  std::int32_t dcEnabled = -1;
  char dcValue[128] = {};
  std::int32_t acEnabled = -1;
  char acMagnitude[64] = "1";
  char acPhase[64] = " ";
  std::int32_t functionKind = -1;
  std::int32_t hideParameters = 0;
  std::int32_t userAttributes = 0;  // texts typed by the user; the netlist uses the general attributes
  SourceFunctionState functions[kSourceFunctionSlots];
  char fileName[256] = {};
  std::int32_t pwlCount = 0;
  char (*pwlPoints)[64] = nullptr;  // "time,value" each
  std::int32_t noiseEnabled = -1;
  std::int32_t noiseType = 0;  // 1 WHITE, 2 PINK, 3 THERMAL, 4 FLICKER, 5 SHOT
  char noiseParams[kSourceNoiseParams][64] = {};
};

// What the noise dialog keeps for the program's run: the type shown last and,
// for each of the five types, the six parameter texts typed for it, so that
// switching types in the dialog does not lose what was typed.
struct SourceNoiseTable {
  int current = 1;  // 1 WHITE .. 5 SHOT
  std::string texts[5][kSourceNoiseParams] = {{"0"}, {"0"}, {"0"}, {"0", "0"}, {"0"}};
};

// "EXP", "PULSE", ... for kinds 0..9 ("NONE" for 0), null otherwise; the
// number of parameters of a kind (FILE: 1, its file name).
const char* SourceFunctionWord(int kind);
int SourceFunctionParamCount(int kind);
// "WHITE", ... for types 1..5; "" otherwise.
const char* SourceNoiseWord(int type);

// 1 voltage source, 2 current source, 0 anything else (power rails
// included): the first letter of the device letter, or of the symbol's name
// when there is none, decides.
int IndependentSourceKind(const PartRecord* part);

void ResetSourceEditState();
// Frees the PWL points (count 0).
void FreeSourcePwlPoints();
// Room for n empty points; 0 when out of memory (no points then).
int AllocSourcePwlPoints(int n);

// Unpacks the part's options into gSourceEditState (which is reset first).
// A part without options starts from its value when that reads as a source
// ("5", "DC 0 AC 1", "PULSE(0 5 0 1n 1n 0.5m 1m)", "SIN(0 1 1k)"); a value
// that is not its symbol's own is kept as the user's text (userAttributes).
void LoadSourceOptions(PartRecord* part);
// Packs gSourceEditState into a new attribute array of the part.
void StoreSourceOptions(PartRecord* part);
// Rebuilds the part's value and optional texts 1 to 3 from gSourceEditState.
void BuildSourceValueText(PartRecord* part);
// Stores a copy of text in the slot when text is not empty.
void SetPartAttributeText(PartRecord* part, int slot, const char* text);
// The slot of the chosen function's block, or 0.
int FindSourceFunctionBlock(const PartRecord* part);
