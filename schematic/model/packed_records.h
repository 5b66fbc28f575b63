// The packed object records of schematic files below version 7.00 (no
// alignment gaps, mostly 16-bit integers) and their conversion: the readers
// of versions 2.x to 5.09 turn them into the format-70 intermediate records
// (format70_records.h), those of versions 5.10 to 6.99 mostly straight into
// the current records.
//
// Every record is read field by field at its offsets into a parsed form;
// int16 values are widened with their sign; pointer fields are presence
// words only; a text cut at n keeps at most n characters.
#pragma once

#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/format70_records.h"
#include "schematic/model/part_records.h"
#include "schematic/model/symbol_records.h"

struct GenPinDef;
struct JunctionRecord;
struct NodeLabelRecord;
struct SubcktRecord;
struct SymbolGenSettings;
struct TextRecord;
struct TitleBlock;
struct WireRecord;

constexpr std::size_t kPartRecord106Size = 106;
constexpr std::size_t kPartRecord142Size = 142;
constexpr std::size_t kAttributeRecord14Size = 14;
constexpr std::size_t kSymbolHeader62Size = 62;
constexpr std::size_t kSymbolHeader34Size = 34;
constexpr std::size_t kDrawCommand35Size = 35;
constexpr std::size_t kDrawCommand52Size = 52;
constexpr std::size_t kDrawCommand15Size = 15;
constexpr std::size_t kPinRecord18Size = 18;
constexpr std::size_t kSubcktRecord158Size = 158;
constexpr std::size_t kGenSettings46Size = 46;
constexpr std::size_t kGenPinDef15Size = 15;
constexpr std::size_t kGenPinDef13Size = 13;
constexpr std::size_t kLabelRecord52Size = 52;
constexpr std::size_t kWireRecord32Size = 32;
constexpr std::size_t kJunctionRecord24Size = 24;
constexpr std::size_t kTextRecord40Size = 40;
constexpr std::size_t kTextRecord36Size = 36;
constexpr std::size_t kTitleBlock438Size = 438;
constexpr std::size_t kTitleBlock282Size = 282;

// Versions 2.x to 5.09.
struct PartRecord106 {
  char reference[16] = {};
  char value[16] = {};
  std::int32_t box[4] = {};
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t orientCount = 0;
  std::int32_t orientOps[8] = {};
  std::int32_t colour = 0;
  float scale = 1.0f;
};

// Versions 5.10 to 6.99.
struct PartRecord142 {
  char deviceLetter[2] = {};
  char reference[16] = {};
  char value[32] = {};
  std::int32_t showFlags[4] = {};
  std::int32_t box[4] = {};
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t orientCount = 0;
  std::int32_t orientOps[8] = {};
  std::int32_t colour = 0;
  float scale = 1.0f;
  std::int32_t attributeCount = 0;
  bool netlistTemplatePresent = false;  // a counted string follows the part's data
};

struct AttributeRecord14 {
  std::int32_t code = 0;
  double value = 0;
};

// Versions 5.00 to 6.99.
struct SymbolHeader62 {
  std::int32_t id = 0;
  std::int32_t kind = 0;
  char name[32] = {};
  std::int32_t region[4] = {};
  std::int32_t commandCount = 0;
  std::int32_t rotateFlag = 0;
  std::int32_t pinCount = 0;
  bool netlistTemplatePresent = false;  // only files of version 5.10 and later carry the text
};

// Versions 2.x to 4.x.
struct SymbolHeader34 {
  std::int32_t id = 0;
  std::int32_t kind = 0;
  bool namePresent = false;  // the name text follows the header
  std::int32_t region[4] = {};
  std::int32_t commandCount = 0;
  std::int32_t rotateFlag = 0;
  std::int32_t pinCount = 0;
};

// One draw command of any older layout: DrawCommand35 (5.00 to 6.59),
// DrawCommand52 (6.60 to 6.99) or DrawCommand15 (2.x to 4.x, no
// parameters and a text that is dropped).
struct PackedDrawCommand {
  char letter = 0;
  std::int32_t paramCount = 0;
  std::int32_t params[6] = {};
  bool furtherParamsPresent = false;
  bool textPresent = false;  // DrawCommand15: a counted text follows
  char text[16] = {};
};

struct PinRecord18 {
  std::int32_t side = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t innerEnd = 0;
  std::int32_t number = 0;
  char name[8] = {};
};

struct SubcktRecord158 {
  std::int32_t fileIndex = 0;
  bool descriptionPresent = false;
  char name[32] = {};
  std::int32_t pinCount = 0;
  std::int32_t paramCount = 0;
  bool paramsPresent = false;
  std::int32_t referenceCounters[26] = {};
  std::int32_t area[8] = {};  // x1, y1, x2, y2, draw border, first node, node capacity, node count
  std::int32_t rebuildNodes = 0;
  std::int32_t autoSymbol = 0;
  bool settingsPresent = false;
  bool symbolPresent = false;  // an int16 hierarchy symbol id follows
};

struct GenSettings46 {
  char name[32] = {};
  std::int32_t shapeCode = 0;
  std::int32_t showPinNames = 0;
  std::int32_t showPinOrder = 0;
  std::int32_t maxPins = 0;
  std::int32_t pinCount = 0;
  bool pinDefsPresent = false;
};

struct LabelRecord52 {
  std::int32_t fileIndex = 0;
  char name[32] = {};
  std::int32_t width = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t colour = 0;
};

struct WireRecord32 {
  std::int32_t orientation = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t colour = 0;
  std::int32_t node = 0;
  bool labelPresent = false;  // an int16 label index follows
};

struct JunctionRecord24 {
  std::int32_t words[7] = {};  // x, y, the four box offsets, colour
};

// TextRecord40 (5.00 to 6.99) and TextRecord36 (2.x to 4.x).
struct PackedTextRecord {
  bool textPresent = false;
  std::int32_t words[7] = {};  // netlist use, x, y and the extent
  float sizeFactor = 0;
  std::int32_t colour = 0;
};

// Readers of the stored images: false when cut short.
bool ReadPartRecord106(qv::ByteReader& in, PartRecord106* r);
bool ReadPartRecord142(qv::ByteReader& in, PartRecord142* r);
bool ReadAttributeRecord14(qv::ByteReader& in, AttributeRecord14* r);
bool ReadSymbolHeader62(qv::ByteReader& in, SymbolHeader62* r);
bool ReadSymbolHeader34(qv::ByteReader& in, SymbolHeader34* r);
bool ReadDrawCommand35(qv::ByteReader& in, PackedDrawCommand* r);
bool ReadDrawCommand52(qv::ByteReader& in, PackedDrawCommand* r);
bool ReadDrawCommand15(qv::ByteReader& in, PackedDrawCommand* r);
bool ReadPinRecord18(qv::ByteReader& in, PinRecord18* r);
bool ReadSubcktRecord158(qv::ByteReader& in, SubcktRecord158* r);
bool ReadGenSettings46(qv::ByteReader& in, GenSettings46* r);
bool ReadGenPinDef15(qv::ByteReader& in, GenPinDef* r);
bool ReadGenPinDef13(qv::ByteReader& in, GenPinDef* r);
bool ReadLabelRecord52(qv::ByteReader& in, LabelRecord52* r);
bool ReadWireRecord32(qv::ByteReader& in, WireRecord32* r);
bool ReadJunctionRecord24(qv::ByteReader& in, JunctionRecord24* r);
bool ReadTextRecord40(qv::ByteReader& in, PackedTextRecord* r);
bool ReadTextRecord36(qv::ByteReader& in, PackedTextRecord* r);
// The title blocks of versions 5.00 to 6.99 and of 2.x to 4.x, field by
// field into the current one (the second title line empty).
bool ReadTitleBlock438(qv::ByteReader& in, TitleBlock* block);
bool ReadTitleBlock282(qv::ByteReader& in, TitleBlock* block);

// Converters into initialised destinations.
void ConvertLegacyPartRecord(const PartRecord106& source, PartRecord200* part);
void ConvertPartRecord142(const PartRecord142& source, PartRecord* part);
void ConvertAttributeRecord14(const AttributeRecord14& source, PartAttribute* attribute);
void ConvertSymbolHeader62(const SymbolHeader62& source, SymbolRecord276* symbol);
void ConvertSymbolHeader62Direct(const SymbolHeader62& source, SymbolRecord* symbol);
// The header fields of a version 2.x to 4.x symbol (its name text, commands
// and pins follow it in the file); the netlist template word is ignored.
void ConvertSymbolHeader34(const SymbolHeader34& source, SymbolRecord276* symbol);
void ConvertDrawCommand35(const PackedDrawCommand& source, DrawCommand* command);
void ConvertDrawCommand52(const PackedDrawCommand& source, DrawCommand* command);
// A version 2.x to 4.x command with the parameter words read after it: at
// most 16 are kept (and counted); arcs get the corrections of those
// versions' angles.
void ConvertPre5DrawCommand(const PackedDrawCommand& source, const std::vector<std::int32_t>& words,
                            DrawCommand* command);
void ConvertPinRecord18(const PinRecord18& source, PinRecord36* pin);
void ConvertPinRecord18Direct(const PinRecord18& source, PinRecord* pin);
void ConvertSubcktRecord158(const SubcktRecord158& source, SubcktRecord220* circuit);
void ConvertSubcktRecord158Direct(const SubcktRecord158& source, SubcktRecord* circuit);
// Versions 5.00 to 5.09 take all five words; before5 (2.x to 4.x) only the
// name and the pin count.
void ConvertGenSettings46(const GenSettings46& source, GenSettings184* settings, bool before5 = false);
void ConvertGenSettings46Direct(const GenSettings46& source, SymbolGenSettings* settings);
void ConvertLabelRecord52(const LabelRecord52& source, LabelRecord68* label);
void ConvertLabelRecord52Direct(const LabelRecord52& source, NodeLabelRecord* label);
void ConvertWireRecord32(const WireRecord32& source, WireRecord* wire);
void ConvertJunctionRecord24(const JunctionRecord24& source, JunctionRecord* dot);
// Both text layouts: the record's words, size factor and colour (the text
// follows the record in the file).
void ConvertTextRecord40(const PackedTextRecord& source, TextRecord* text);
// A text record of versions before 5.10 with the text that followed it
// (null: an empty text): the record's fields and at most 255 characters.
void ConvertPre5Text(const PackedTextRecord& source, const char* body, TextRecord* text);
