// Symbol definitions: the drawing and pin layout a part shows on the sheet.
//
// A symbol is held in a SymbolRecord with two arrays of compiled draw
// commands (the normal view and an optional second view), its pins and a few
// heap texts. The schematic file and the private clipboard store the three
// records as 32-bit little-endian images (SymbolRecord 700 bytes, PinRecord
// 40, DrawCommand 88); the image functions below write and read them field
// by field. A pointer slot of an image only says whether the data it points
// to follow the record (1) or not (0).
#pragma once

#include <cstdint>

#include "common/byte_codec.h"

struct PartRecord;
struct SchematicDocument;

// Symbol kinds.
enum SymbolKind {
  kSymbolGround = 1,
  kSymbolPart = 2,
  kSymbolPower = 4,
  kSymbolPort = 5,       // I/O pin of a circuit
  kSymbolLabelPin = 6,   // node label pin
};

struct SchBox {
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
};

struct PinRecord {
  std::int32_t side;  // 1 top, 2 left, 3 bottom, 4 right; +4 with an inversion circle
  std::int32_t x;     // the connection point, relative to the symbol origin
  std::int32_t y;
  std::int32_t innerEnd;  // y of top and bottom pins, x of left and right pins
  std::int32_t number;    // shown beside the pin, -1 for none
  std::int32_t reserved1;
  char name[8];
  std::int32_t reserved2[2];
};

constexpr int kMaxDrawParams = 16;

struct DrawCommand {
  char letter;  // one of "FVMCEARPZTLDSO"
  char zero;
  std::uint8_t alignment[2];
  std::int32_t paramCount;  // coordinates of P and Z; 0 for the other letters
  std::int32_t params[kMaxDrawParams];
  char text[16];  // text of T
};

// The size of a T command's text is a factor of the part text size, kept
// times 100. No drawing wants a text a hundred times the part text, and
// beyond that the font size it asks for overflows; larger sizes from a file
// or a library are cut to it (negative ones alike).
constexpr std::int32_t kMaxTextSizeFactor = 100;
constexpr std::int32_t kMaxStoredTextSize = kMaxTextSizeFactor * 100;
// A stored T size within -kMaxStoredTextSize .. kMaxStoredTextSize.
std::int32_t BoundedStoredTextSize(std::int64_t size);

struct SymbolRecord {
  std::int32_t marker;  // -1; the file writer stores the symbol's id here
  std::int32_t kind;
  std::int32_t amValue;
  char name[32];
  char description[64];
  char value[64];
  char package[32];
  char refPrefix[2];
  char deviceLetter[2];
  SchBox region;
  std::int32_t pinCount;
  PinRecord* pins;
  std::int32_t commandCount;
  DrawCommand* commands;
  std::uint8_t reserved1[192];
  std::int32_t rotateFlag;
  std::int32_t viewKind;  // second view: 0 none, 1 rotated, 2 alternate
  std::int32_t viewCommandCount;
  DrawCommand* viewCommands;
  std::uint8_t reserved2[192];
  SchBox viewRegion;
  PinRecord* viewPins;
  char* spareText;
  std::int32_t reserved3[4];
  char* netlistTemplate;
  char* ntpText;
  std::int32_t modelLinkKind;  // 0 .LIB, 1 .INC, 2 model database, 3 one part's model link
  char* modelLibrary;          // the model library statement parts of this symbol need
  char* sourceLibraryPath;     // the library the symbol was loaded from
};

constexpr std::size_t kSymbolRecordSize = 700;
constexpr std::size_t kPinRecordSize = 40;
constexpr std::size_t kDrawCommandSize = 88;

// Life cycle and copies.
SymbolRecord* SymbolInit(SymbolRecord* symbol);
SymbolRecord* SymbolNew();
void SymbolClear(SymbolRecord* symbol);
void SymbolFree(SymbolRecord* symbol);
void SymbolFree(SchematicDocument& document, SymbolRecord* symbol);
int SymbolCopy(const SymbolRecord* source, SymbolRecord* target);
SymbolRecord* SymbolDuplicate(const SymbolRecord* source);
int SymbolEqual(const SymbolRecord* a, const SymbolRecord* b);
int SymbolValidate(SymbolRecord* symbol);
void AttachSymbolToPart(PartRecord* part, SymbolRecord* symbol);
int IsSymbolUsedOnAnyPage(const SymbolRecord* symbol);
void DefaultSymbolNameFromPath(const char* path, char* name);

// Which pointer slots of a record image were set: the data that follow the
// record in a file.
struct SymbolImageSlots {
  bool pins = false;
  bool commands = false;
  bool viewCommands = false;
  bool viewPins = false;
  bool spareText = false;
  bool netlistTemplate = false;
  bool ntpText = false;
  bool modelLibrary = false;
  bool sourceLibraryPath = false;
};

// Record images. Writers append one image at the writer's position; readers
// read one at the reader's position into a record whose pointers become
// null (the slots tell the caller what follows). A reader fails (false)
// only when the image is cut short; texts are ended inside their fields.
void WriteSymbolImage(qv::ByteWriter& out, const SymbolRecord& symbol);
bool ReadSymbolImage(qv::ByteReader& in, SymbolRecord* symbol, SymbolImageSlots* slots);
void WritePinImage(qv::ByteWriter& out, const PinRecord& pin);
bool ReadPinImage(qv::ByteReader& in, PinRecord* pin);
void WriteDrawCommandImage(qv::ByteWriter& out, const DrawCommand& command);
// The text size of a T command is bounded as it is read.
bool ReadDrawCommandImage(qv::ByteReader& in, DrawCommand* command);
