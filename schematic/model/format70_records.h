// The object records of format 70 (the first block format of version 7
// files) and their conversion into the current records.
//
// These records are also the one intermediate form of every older reader:
// the readers of files below version 7.00 build them from their own packed
// records and finish with the conversions here. A record is held parsed,
// field by field, never as a C++ image of the file. In a file its pointer
// fields are presence words only (the data follow the record); in the
// intermediate form the readers fill the pointer fields themselves.
//
// Stored sizes: PartRecord200 200 bytes, SymbolRecord276 276, PinRecord36 36,
// SubcktRecord220 220, GenSettings184 184, LabelRecord68 68, TextRecord76 76,
// LinkRecord48 48. GenPinDef (28 bytes), DrawCommand (88), SubcktParam (24),
// PartAttribute (24), WireRecord (60), JunctionRecord (48) and TitleBlock
// (608) are stored as in the current format.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/symbol_records.h"

struct GenPinDef;
struct NodeLabelRecord;
struct SubcktParam;
struct SubcktRecord;
struct SymbolGenSettings;
struct TextRecord;

constexpr std::size_t kPartRecord200Size = 200;
constexpr std::size_t kSymbolRecord276Size = 276;
constexpr std::size_t kPinRecord36Size = 36;
constexpr std::size_t kSubcktRecord220Size = 220;
constexpr std::size_t kGenSettings184Size = 184;
constexpr std::size_t kLabelRecord68Size = 68;
constexpr std::size_t kTextRecord76Size = 76;
constexpr std::size_t kLinkRecord48Size = 48;

struct PartRecord200 {
  SymbolRecord* symbol = nullptr;  // intermediate form: the symbol the reader found
  char deviceLetter[2] = {};
  char reference[16] = {};
  char value[34] = {};
  char* paramLines[4] = {};  // intermediate form: heap texts taken over by the part
  bool paramLinePresent[4] = {};
  std::int32_t showFlags[4] = {};
  SchBox box;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t orientCount = 0;
  std::int32_t orientOps[8] = {};
  std::int32_t colour = 0;
  std::int32_t disabled = 0;
  float scale = 1.0f;
  PinNodeEntry* pinNodes = nullptr;  // intermediate form: taken over
  std::int32_t attributeCount = 0;
  PartAttribute* attributes = nullptr;  // intermediate form: taken over
  char* netlistTemplate = nullptr;      // intermediate form: taken over
  char* secondTemplate = nullptr;
  bool netlistTemplatePresent = false;
  bool secondTemplatePresent = false;
  std::uint32_t modelLinkWord = 0;  // no link survives the conversion
  SubcktRecord* owner = nullptr;    // intermediate form
};

struct PinRecord36 {
  std::int32_t side = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t innerEnd = 0;
  std::int32_t number = 0;
  char name[16] = {};
};

struct SymbolRecord276 {
  std::int32_t marker = -1;  // in a file: the symbol's id
  std::int32_t kind = 0;
  std::int32_t amValue = 0;
  char name[32] = {};
  char description[64] = {};
  char value[32] = {};
  SchBox region;
  std::int32_t pinCount = 0;
  PinRecord36* pins = nullptr;  // intermediate form: pin-count entries (freed by FreeSymbolRecord276Pins)
  std::int32_t commandCount = 0;
  DrawCommand* commands = nullptr;  // intermediate form: taken over by the symbol
  std::int32_t rotateFlag = 0;
  bool netlistTemplatePresent = false;
  std::int32_t modelLinkKind = 0;
  bool modelLibraryPresent = false;
  bool sourceLibraryPathPresent = false;
};

struct GenSettings184 {
  char name[32] = {};
  char description[64] = {};
  char reservedText[32] = {};
  std::int32_t shapeCode = 0;
  std::int32_t showPinNames = 0;
  std::int32_t showPinOrder = 0;
  std::int32_t maxPins = 0;
  std::int32_t pinCount = 0;
  GenPinDef* pinDefs = nullptr;  // intermediate form: taken over
  bool pinDefsPresent = false;
};

struct SubcktRecord220 {
  std::int32_t fileIndex = 0;
  bool descriptionPresent = false;
  char name[32] = {};
  std::int32_t pinCount = 0;
  std::int32_t paramCount = 0;
  bool paramsPresent = false;
  std::int32_t referenceCounters[26] = {};
  std::int32_t areaX1 = 0, areaY1 = 0, areaX2 = 0, areaY2 = 0;
  std::int32_t drawBorder = 0;
  std::int32_t firstNode = 0;
  std::int32_t nodeCapacity = 0;
  std::int32_t nodeCount = 0;
  std::int32_t rebuildNodes = 0;
  std::int32_t autoSymbol = 0;
  GenSettings184* settings = nullptr;  // intermediate form; the caller frees it
  bool settingsPresent = false;
  SymbolRecord* symbol = nullptr;  // intermediate form: the hierarchy symbol
  bool symbolPresent = false;
  std::int32_t reserved = 0;
  // Intermediate form: the description text and parameter array, taken over.
  char* description = nullptr;
  SubcktParam* params = nullptr;
};

struct LabelRecord68 {
  std::int32_t fileIndex = 0;
  char name[32] = {};
  std::int32_t width = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t colour = 0;
  SubcktRecord* owner = nullptr;  // intermediate form
};

struct TextRecord76 {
  bool textPresent = false;
  std::int32_t netlistUse = 0;
  std::int32_t words[6] = {};  // x, y and the extent
  float sizeFactor = 0;
};

// The 48-byte link record: the kind word only means something.
struct LinkRecord48 {
  std::int32_t kind = 0;
};

// Stored images, field by field at their offsets: false when cut short. Texts
// end inside their fields.
bool ReadPartRecord200(qv::ByteReader& in, PartRecord200* record);
bool ReadSymbolRecord276(qv::ByteReader& in, SymbolRecord276* record);
bool ReadPinRecord36(qv::ByteReader& in, PinRecord36* record);
bool ReadSubcktRecord220(qv::ByteReader& in, SubcktRecord220* record);
bool ReadGenSettings184(qv::ByteReader& in, GenSettings184* record);
bool ReadLabelRecord68(qv::ByteReader& in, LabelRecord68* record);
bool ReadTextRecord76(qv::ByteReader& in, TextRecord76* record);
bool ReadLinkRecord48(qv::ByteReader& in, LinkRecord48* record);

// Init operations of the intermediate form.
void InitPartRecord200(PartRecord200* record);  // texts empty, the part colour, scale 1
// Forgets the pointers the part took over and initialises the record again.
void ResetPartRecord200(PartRecord200* record);
void InitSymbolRecord276(SymbolRecord276* record);
void FreeSymbolRecord276Pins(SymbolRecord276* record);

// Converters into initialised current records.
// Intermediate part: fields, source options, templates, owner. A model-link
// word that is set shows "Part %s model link conversion internal error".
void ConvertPartRecord200(PartRecord200* source, PartRecord* part);
// A part of a format-70 file: the stored fields only; symbol, model link,
// pin nodes, attributes and owner are the reader's.
void CopyPartRecord200(const PartRecord200& source, PartRecord* part);
// The stored fields (no pins, no commands): the caller attaches the arrays.
void ConvertSymbolRecord276(const SymbolRecord276& source, SymbolRecord* symbol);
// Fields, the intermediate commands taken over, the pins converted: 0, or 1
// when the pin array cannot be allocated (the symbol then has no pins).
int ConvertSymbolRecord276WithPins(SymbolRecord276* source, SymbolRecord* symbol);
void ConvertPinRecord36(const PinRecord36& source, PinRecord* pin);
// Intermediate circuit: fields, new settings from the intermediate ones (1
// when they cannot be allocated), the hierarchy symbol.
int ConvertSubcktRecord220(SubcktRecord220* source, SubcktRecord* circuit);
// A circuit of a format-70 file: no node table, settings or symbol.
void CopySubcktRecord220(const SubcktRecord220& source, SubcktRecord* circuit);
void ConvertGenSettings184(GenSettings184* source, SymbolGenSettings* settings);
// Intermediate label: file index -1 (not found by index afterwards), owner.
void ConvertLabelRecord68(const LabelRecord68& source, NodeLabelRecord* label);
// A label of a format-70 file: index, name, width, position, colour.
void CopyLabelRecord68(const LabelRecord68& source, NodeLabelRecord* label);
void ConvertTextRecord76(const TextRecord76& source, TextRecord* text);
