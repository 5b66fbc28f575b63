// Symbols generated from a shape and a list of pin definitions: the New
// Symbol dialog's automatic shapes and the automatic symbols of subcircuits.
//
// The generator works on gGenSettings. Every subcircuit keeps its own copy of
// the settings, stored byte for byte in the schematic file and on the
// clipboard (SymbolGenSettings 260 bytes, followed by its GenPinDef entries
// of 28 bytes).
#pragma once

#include <cstdint>

#include "common/byte_codec.h"
#include "schematic/model/symbol_records.h"

struct GenPinDef {
  char name[16];
  std::int32_t type;      // 0 standard, 1 inverted
  std::int32_t side;      // 0 left (input), 1 right (output), 2 top, 3 bottom
  std::int32_t position;  // slot on its side, from 0
};

struct SymbolGenSettings {
  char name[32];
  char description[64];
  char value[64];
  char reserved1[32];
  char reserved2[32];
  std::int32_t source;     // New Symbol: 0 automatic shape, 1 symbols list, 2 custom symbol
  std::int32_t shapeCode;  // 0..9, -1 none chosen
  std::int32_t showPinNames;
  std::int32_t showPinOrder;
  std::int32_t maxPins;
  std::int32_t pinCount;
  std::int32_t keepPins;
  std::int32_t reserved3;
  GenPinDef* pinDefs;
};

constexpr std::size_t kSymbolGenSettingsSize = 260;
constexpr std::size_t kGenPinDefSize = 28;

// The automatic shapes in the order of the New Symbol dialog's list.
struct GeneratorShape {
  const char* name;
  int shapeCode;
  int defaultPins;
  int maxPins;
};
constexpr int kGeneratorShapeCount = 10;
extern const GeneratorShape GeneratorShapeList[kGeneratorShapeCount];

SymbolGenSettings* SymbolGenSettingsInit(SymbolGenSettings* settings);
void SymbolGenSettingsClear(SymbolGenSettings* settings);
void SymbolGenSettingsCopy(SymbolGenSettings* destination, const SymbolGenSettings* source);
SymbolGenSettings* SymbolGenSettingsDuplicate(const SymbolGenSettings* source);

int PlaceGeneratorPins();
int PlaceNewGeneratorPins(int kept);
int SetGeneratorPinCount(void* owner, int n);
SymbolRecord* BuildGeneratedSymbol();
int CheckGeneratorPinPositions(int side, int limit);

int GenerateBoxSymbol(SymbolRecord* symbol);
int GenerateSquareShape(SymbolRecord* symbol);
int GenerateCircleShape(SymbolRecord* symbol);
int GenerateFunctionShape(SymbolRecord* symbol, int shapeCode);
int GenerateBufferShape(SymbolRecord* symbol);
int GenerateHorizontalBoxShape(SymbolRecord* symbol);

// Record images (see symbol_records.h for the pointer slot rule). The reader
// forces the name terminators; hasPinDefs tells whether pin definitions
// follow (both the count and the slot were set; otherwise both are zeroed).
void WriteGenSettingsImage(qv::ByteWriter& out, const SymbolGenSettings& settings);
bool ReadGenSettingsImage(qv::ByteReader& in, SymbolGenSettings* settings, bool* hasPinDefs);
void WriteGenPinDefImage(qv::ByteWriter& out, const GenPinDef& pin);
bool ReadGenPinDefImage(qv::ByteReader& in, GenPinDef* pin);
