/*
 * Reads a version 1 schematic from an open stream into the current document. The header is
 * followed by parts, wires, labels and junctions in that fixed order, and a failure stops the
 * reading with a code that tells where. Each record is decoded from a fixed-size image of 16-bit
 * words and copied into a new object, parts and labels by way of the record layouts of later
 * formats. A part's symbol is built from a small text command language, whose parser can also be
 * called on its own. Closing steps then tidy the document, even after a failed read.
 */
#include "schematic/model/version1_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/byte_codec.h"
#include "common/checked_number.h"
#include "schematic/model/block_reader.h"
#include "schematic/model/format70_records.h"
#include "schematic/model/junctions.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/legacy_page_steps.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/older_file_listener.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/stored_record_fields.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

using schematic_stream::CountFits;
using schematic_stream::ReadBytes;
using schematic_stream::ReadImage;
using schematic_stream::ReadLengthText16;
using schematic_stream::ReadWord16;
using stored_record::CopyCut;

// What a read of these files gives back: 0, or what failed last.
enum Version1Code : int {
  kV1HeaderWord = 1,  // a header word, a part line's length, a label not made
  kV1TitleBlock = 12,
  kV1PartRecord = 22,
  kV1LineAlloc = 23,
  kV1LineRead = 24,
  kV1CommandLength = 25,
  kV1CommandAlloc = 26,
  kV1CommandRead = 27,
  kV1PinCount = 28,
  kV1PinAlloc = 29,
  kV1PinRead = 30,
  kV1FurtherLength = 31,
  kV1FurtherAlloc = 32,
  kV1FurtherRead = 33,
  kV1PartNotMade = 34,
  kV1WireCount = 40,
  kV1WireRecord = 42,
  kV1WireAlloc = 43,
  // A wire record that runs neither across nor down is no wire: what
  // follows is damaged (blanks or other bytes where the records were), and
  // reading it as wires would fill the page with thousands of them.
  kV1WireDamaged = 44,
  kV1LabelCount = 50,
  kV1LabelRecord = 52,
  kV1JunctionCount = 60,
  kV1JunctionRecord = 62,
  kV1JunctionAlloc = 63,
  kV1FirstNode = 100,
  kV1CursorY = 110,
  kV1TextAlloc = 111,
  kV1PartCount = 130,
};

// The orientations a wire of these files has.
constexpr std::int32_t kWireAcross = 1;
constexpr std::int32_t kWireDown = 2;

// Sizes on disk. The decoders below use fewer bytes than some of these records hold, but the full
// size must be read to reach the next record.
constexpr std::size_t kPartRecordV1Size = 132;
constexpr std::size_t kPinRecordV1Size = 20;
constexpr std::size_t kWireRecordV1Size = 18;
constexpr std::size_t kLabelRecordV1Size = 52;
constexpr std::size_t kJunctionRecordV1Size = 16;
// Counts the command letter, which leaves eight tokens for arguments.
constexpr int kMaxTokens = 9;
constexpr std::size_t kMaxTokenLength = 15;
// A label text longer than this, or one with a blank, is a text object.
constexpr std::size_t kMaxLabelText = 16;

// ---- The command language ----

// Within the coordinates a drawing holds, as the commands of the current
// formats: a label kind adds 10 to its number, and sums stay an int.
std::int32_t Number(const std::vector<std::string>& tokens, std::size_t i) {
  // A command that stops early leaves its further numbers at 0.
  constexpr std::int32_t kMissingNumber = 0;
  if (i >= tokens.size()) return kMissingNumber;
  // Text without digits gives 0, and a number too large for a long comes back as the long's limit,
  // which the clamp then brings into range.
  const long v = std::strtol(tokens[i].c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long>(v, -schematic_stream::kMaxCoordinate, schematic_stream::kMaxCoordinate));
}

// An orientation token: 1 stays 1, every other value is 0.
std::int32_t Orientation(const std::vector<std::string>& tokens, std::size_t i) {
  return static_cast<std::int32_t>(Number(tokens, i) == 1);
}

// Splits at blanks, commas and parentheses: "R(0,0,10,20)" gives R, 0, 0, 10, 20. Separators in a
// row count as one, so an argument left out is not kept as an empty token and the later ones move
// up. The letter needs a separator after it for the arguments to start at index 1.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    // Tokens past the ninth are dropped and long ones cut to 15 characters, which is also the
    // longest text a T command can carry.
    if (static_cast<int>(tokens.size()) < kMaxTokens) tokens.push_back(current.substr(0, kMaxTokenLength));
    current.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '(' || c == ')') {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return tokens;
}

// ---- Records ----

// A part's record with its trailing data.
struct PartV1 {
  // The struct has no destructor: lines and commandText are released by FreeVersion1PartData,
  // which has to run on each way out once reading has begun.
  std::int32_t symbolKind = 0;
  char symbolName[32] = {};
  char reference[16] = {};
  char value[16] = {};
  std::int32_t x = 0, y = 0;
  std::int32_t box[4] = {};
  std::int32_t orientCount = 0;
  std::int32_t orientOps[8] = {};
  std::int32_t rotateFlag = 0;
  char* lines[4] = {};
  char* commandText = nullptr;
  std::vector<PinRecord18> pins;
};

// Releases what the part still owns. Pointers are set to null so that none is released twice;
// lines already taken by ConvertVersion1Part are null by then.
void FreeVersion1PartData(PartV1* p) {
  for (char*& line : p->lines) {
    MemFree(line);
    line = nullptr;
  }
  MemFree(p->commandText);
  p->commandText = nullptr;
  p->pins.clear();
}

void ReadPartRecordV1(const std::vector<std::uint8_t>& image, PartV1* p) {
  qv::ByteReader in(image);
  p->symbolKind = in.I16();
  stored_record::Field(in, p->symbolName);
  stored_record::Field(in, p->reference);
  stored_record::Field(in, p->value);
  // Seek takes a position from the start of the record. From byte 84 on come sixteen words, up to
  // byte 116 of the 132.
  in.Seek(84);
  p->x = in.I16();
  p->y = in.I16();
  for (std::int32_t& v : p->box) v = in.I16();
  p->orientCount = in.I16();
  for (std::int32_t& op : p->orientOps) op = in.I16();
  p->rotateFlag = in.I16();
}

// Reads what follows a part record: four parameter lines, the command text, the pins, and one
// further text. After a failure the part may be partly filled, and the caller releases it.
int ReadPartDataV1(std::FILE* f, PartV1* p) {
  for (char*& line : p->lines) {
    if (int code = ReadLengthText16(f, &line, {kV1HeaderWord, kV1LineRead, kV1LineRead, kV1LineAlloc})) return code;
  }
  const schematic_stream::LengthTextCodes commandCodes = {kV1CommandLength, kV1CommandRead, kV1CommandRead,
                                                          kV1CommandAlloc};
  if (int code = ReadLengthText16(f, &p->commandText, commandCodes)) return code;
  std::int32_t pins = 0;
  if (!ReadWord16(f, &pins)) return kV1PinCount;
  if (pins > 0) {
    // The count comes from the file, so it is checked against a limit and the record size before
    // the pins are read. Zero or a negative count means no pins.
    if (!CountFits(f, pins, kMaxSymbolArrayCount, kPinRecordV1Size)) return kV1PinAlloc;
    std::vector<std::uint8_t> image;
    for (int i = 0; i < pins; ++i) {
      if (!ReadImage(f, &image, kPinRecordV1Size)) return kV1PinRead;
      qv::ByteReader in(image);
      PinRecord18 pin;
      pin.side = in.I16();
      pin.x = in.I16();
      pin.y = in.I16();
      pin.innerEnd = in.I16();
      pin.number = in.I16();
      in.Seek(10);
      char name[10];
      in.Bytes(name, sizeof name);
      // The ten bytes need not end in a null; cutting at 7 characters keeps the copy inside them.
      CopyCut(pin.name, name, 7);
      p->pins.push_back(pin);
    }
  }
  // This text is not used, but it has to be read so that the stream stands at the next part
  // record.
  char* further = nullptr;
  int code = ReadLengthText16(f, &further, {kV1FurtherLength, kV1FurtherRead, kV1FurtherRead, kV1FurtherAlloc});
  MemFree(further);
  return code;
}

// The part's own symbol from its command text and pins: null when it
// cannot be made.
SymbolRecord* MakeSymbol(const PartV1& p) {
  // A temporary record in an older layout gathers the drawing commands and pins, and a converter
  // turns it into a current symbol. Both arrays belong to this function and are released after the
  // conversion.
  SymbolRecord276 r;
  InitSymbolRecord276(&r);
  r.marker = -1;
  r.kind = p.symbolKind;
  CopyCut(r.name, p.symbolName, 31);
  r.region = {p.box[0], p.box[1], p.box[2], p.box[3]};
  r.rotateFlag = p.rotateFlag;
  std::vector<Version1Command> commands = ParseVersion1DrawText(p.commandText ? p.commandText : "");
  if (!commands.empty()) {
    r.commands = static_cast<DrawCommand*>(MemAlloc(commands.size() * sizeof(DrawCommand)));
    // The count is set just when the array exists. If memory runs out the symbol is made without
    // commands, and likewise without pins below.
    if (r.commands) {
      for (std::size_t i = 0; i < commands.size(); ++i) {
        ConvertPre5DrawCommand(commands[i].command, commands[i].words, &r.commands[i]);
        KeepTextAlignmentInRange(&r.commands[i]);
      }
      r.commandCount = static_cast<int>(commands.size());
    }
  }
  if (!p.pins.empty()) {
    r.pins = static_cast<PinRecord36*>(MemAlloc(p.pins.size() * sizeof(PinRecord36)));
    if (r.pins) {
      for (std::size_t i = 0; i < p.pins.size(); ++i) ConvertPinRecord18(p.pins[i], &r.pins[i]);
      r.pinCount = static_cast<int>(p.pins.size());
    }
  }
  SymbolRecord* symbol = SymbolNew();
  if (symbol) ConvertSymbolRecord276WithPins(&r, symbol);
  MemFree(r.commands);
  FreeSymbolRecord276Pins(&r);
  if (!symbol) return nullptr;
  char name[33] = {};
  CopyCut(name, p.symbolName, 31);
  // Entered under the name cut to 31 characters, the same cut as the record's own name.
  SymbolTableAdd(name, symbol, 0);
  return symbol;
}

// False when the part cannot be made. The part takes the parameter lines.
bool ConvertVersion1Part(SchematicReadContext& ctx, PartV1* p) {
  PartRecord* part = NewPart();
  if (!part) return false;
  PartRecord200 stored;
  InitPartRecord200(&stored);
  CopyCut(stored.reference, p->reference, 15);
  CopyCut(stored.value, p->value, 15);
  for (int i = 0; i < 4; ++i) {
    // Ownership moves to the stored record; nulling the source keeps FreeVersion1PartData from
    // releasing the line as well.
    stored.paramLines[i] = p->lines[i];
    p->lines[i] = nullptr;
  }
  stored.box = {p->box[0], p->box[1], p->box[2], p->box[3]};
  stored.x = p->x;
  stored.y = p->y;
  // The count is a word from the file and steers the loop over the eight operations, so it is
  // bounded first.
  stored.orientCount = BoundedOrientCount(p->orientCount);
  for (int i = 0; i < stored.orientCount; ++i) stored.orientOps[i] = p->orientOps[i];
  stored.colour = ctx.view.gDrawColours.parts;
  stored.owner = ctx.doc.gSubcktListHead;
  // The part is still made when this is null; it then has no pin entries.
  stored.symbol = MakeSymbol(*p);
  if (stored.symbol && stored.symbol->pinCount > 0) {
    const int pins = stored.symbol->pinCount;
    // One entry for each pin of the converted symbol, all given a start value because the
    // allocated memory holds none.
    stored.pinNodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(pins) * sizeof(PinNodeEntry)));
    if (stored.pinNodes)
      for (int i = 0; i < pins; ++i) stored.pinNodes[i] = {-1, nullptr};
  }
  ConvertPartRecord200(&stored, part);
  // Comes after the conversion, which still needs the stored record's contents.
  ResetPartRecord200(&stored);
  return true;
}

// ---- The file ----

int ReadHeaderV1(SchematicReadContext& ctx, std::FILE* f) {
  // A failed word does not stop the reading at once: the code is noted, a later failure replaces
  // it, and the function returns after the cursor.
  int code = kReadOk;
  std::int32_t v = 0;
  if (!ReadWord16(f, &v)) code = kV1FirstNode;
  // Node numbers start at 1 or higher: a stored 0 or -3 becomes 1.
  ctx.doc.gFirstNodeNumber = v < 1 ? 1 : v;
  for (int i = 0; i < 31; ++i)
    if (!ReadWord16(f, &v)) code = kV1HeaderWord;
  // Result 4 has a code of its own; other failures of the cursor count as a bad header word.
  if (int cursor = ReadCursorAsView16(f)) code = cursor == 4 ? kV1CursorY : kV1HeaderWord;
  if (code) return code;
  if (int view = ReadPageViewWords16(f)) return view;
  std::vector<std::uint8_t> image;
  if (!ReadImage(f, &image, kTitleBlock282Size)) return kV1TitleBlock;
  qv::ByteReader in(image);
  // These files have no second title line: the document keeps its own.
  char subtitle[sizeof ctx.doc.gTitleBlock.subtitle];
  // Saved and put back because ReadTitleBlock282 fills the whole title block, the second title
  // line included.
  std::memcpy(subtitle, ctx.doc.gTitleBlock.subtitle, sizeof subtitle);
  ReadTitleBlock282(in, &ctx.doc.gTitleBlock);
  std::memcpy(ctx.doc.gTitleBlock.subtitle, subtitle, sizeof subtitle);
  return kReadOk;
}

int ReadPartsV1(SchematicReadContext& ctx, std::FILE* f, int count) {
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    if (!ReadImage(f, &image, kPartRecordV1Size)) return kV1PartRecord;
    PartV1 part;
    ReadPartRecordV1(image, &part);
    int code = ReadPartDataV1(f, &part);
    if (!code && !ConvertVersion1Part(ctx, &part)) code = kV1PartNotMade;
    // Runs after success and failure alike, before the code is looked at, so an early return does
    // not leak the part's texts.
    FreeVersion1PartData(&part);
    if (code) return code;
  }
  return kReadOk;
}

// The lists of these files: an int16 count, taken as it stands (the
// records end with the file), then the records.
block_reader::ListCount ListOf(int countCode) { return {ReadWord16, 0, countCode, 0, block_reader::CountBound::kNone}; }

int ReadWiresV1(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadListImages(ctx, f, ListOf(kV1WireCount), kWireRecordV1Size, kV1WireRecord,
                                      [&ctx](qv::ByteReader& in, int) -> int {
                                        const std::int32_t orientation = in.I16();
                                        // Checked before NewWire, so a damaged record ends the
                                        // list without adding a wire to the page.
                                        if (orientation != kWireAcross && orientation != kWireDown)
                                          return kV1WireDamaged;
                                        WireRecord* wire = NewWire();
                                        if (!wire) return kV1WireAlloc;
                                        wire->orientation = orientation;
                                        wire->x1 = in.I16();
                                        wire->y1 = in.I16();
                                        // Six bytes are read so far; the four up to byte 10 are
                                        // passed over.
                                        in.Seek(10);
                                        wire->dx = in.I16();
                                        wire->dy = in.I16();
                                        // The file stores a start and an extent, the document both
                                        // ends: x1 = 100 with dx = 40 gives x2 = 140.
                                        wire->x2 = wire->x1 + wire->dx;
                                        wire->y2 = wire->y1 + wire->dy;
                                        wire->colour = ctx.view.gDrawColours.wires;
                                        wire->owner = ctx.doc.gSubcktListHead;
                                        return kReadOk;
                                      });
}

int NewTextFromLabel(SchematicReadContext& ctx, const char* text, std::int32_t x, std::int32_t y) {
  TextRecord* object = NewTextObject();
  if (!object) return kV1TextAlloc;
  // The record gives the text and its place; the rest is a new object's.
  std::memset(object->text, 0, sizeof object->text);
  // Zeroing the whole array first means a shorter text is followed by nulls and not by what a new
  // object held.
  std::strncpy(object->text, text, kTextObjectLength);
  object->x = x;
  object->y = y;
  int width = 0, height = 0;
  if (MeasureOlderText(*object, &width, &height)) {
    object->extentX1 = 0;
    // The box reaches from the text's place upwards in negative y: a width of 30 and a height of
    // 12 give (0, -12) to (30, 0). If measuring fails, the new object's box stays.
    object->extentY1 = -height;
    object->extentX2 = width;
    object->extentY2 = 0;
  }
  object->owner = ctx.doc.gSubcktListHead;
  return kReadOk;
}

int NewLabelFromRecord(SchematicReadContext& ctx, const char* text, std::int32_t extent, std::int32_t x,
                       std::int32_t y) {
  NodeLabelRecord* label = NewNodeLabel();
  if (!label) return kV1HeaderWord;
  LabelRecord68 stored;
  CopyCut(stored.name, text, 31);
  stored.width = extent;
  stored.x = x;
  stored.y = y;
  stored.colour = ctx.view.gDrawColours.labels;
  stored.owner = ctx.doc.gSubcktListHead;
  ConvertLabelRecord68(stored, label);
  return kReadOk;
}

int ReadLabelsV1(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadListImages(
      ctx, f, ListOf(kV1LabelCount), kLabelRecordV1Size, kV1LabelRecord, [&ctx](qv::ByteReader& in, int) -> int {
        // One byte more than the 40 read, so the text ends in a null even when the field is full.
        char text[41] = {};
        in.Seek(2);
        in.Bytes(text, 40);
        in.Seek(42);
        std::int32_t extent = in.I16();
        std::int32_t x = in.I16();
        std::int32_t y = in.I16();
        // "VCC" becomes a node label; "OUT STAGE" has a blank and becomes a text object, as does a
        // name of 17 characters without one.
        const bool isText = std::strlen(text) > kMaxLabelText || std::strchr(text, ' ') != nullptr;
        return isText ? NewTextFromLabel(ctx, text, x, y) : NewLabelFromRecord(ctx, text, extent, x, y);
      });
}

int ReadJunctionsV1(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadListImages(ctx, f, ListOf(kV1JunctionCount), kJunctionRecordV1Size, kV1JunctionRecord,
                                      [&ctx](qv::ByteReader& in, int) -> int {
                                        JunctionRecord* dot = NewJunction();
                                        if (!dot) return kV1JunctionAlloc;
                                        dot->x = in.I16();
                                        dot->y = in.I16();
                                        dot->boxX1 = in.I16();
                                        dot->boxY1 = in.I16();
                                        dot->boxX2 = in.I16();
                                        dot->boxY2 = in.I16();
                                        dot->colour = ctx.view.gDrawColours.junctions;
                                        dot->owner = ctx.doc.gSubcktListHead;
                                        return kReadOk;
                                      });
}

// The order of the calls is the order of the file, since no section carries a marker or a
// position. Objects made before a failure stay in the document.
int ReadObjectsV1(SchematicReadContext& ctx, std::FILE* f) {
  if (int code = ReadHeaderV1(ctx, f)) return code;
  std::int32_t parts = 0;
  if (!ReadWord16(f, &parts)) return kV1PartCount;
  ForgetSymbolIds();
  if (int code = ReadPartsV1(ctx, f, parts)) return code;
  if (int code = ReadWiresV1(ctx, f)) return code;
  if (int code = ReadLabelsV1(ctx, f)) return code;
  return ReadJunctionsV1(ctx, f);
}

}  // namespace

// Turns one command, without its semicolon, into a letter, number words and perhaps a text. False
// when the first character is not one of the known capitals; out is then left untouched.
bool ParseVersion1DrawCommand(const std::string& text, Version1Command* out) {
  static const char kLetters[] = "FVMCEARPTL";
  if (text.empty() || !std::strchr(kLetters, text[0])) return false;
  const std::vector<std::string> tokens = Tokens(text);
  if (tokens.empty()) return false;
  *out = Version1Command();
  out->command.letter = text[0];
  std::vector<std::int32_t>& words = out->words;
  // Token 0 is the letter, so the arguments count from 1; missing ones are filled with 0, and each
  // command gets its full number of words.
  auto numbers = [&](int n) {
    for (int i = 1; i <= n; ++i) words.push_back(Number(tokens, static_cast<std::size_t>(i)));
  };
  switch (text[0]) {
    case 'V':
    case 'M': numbers(2); break;
    case 'C': numbers(3); break;
    case 'E':
    case 'R': numbers(4); break;
    case 'A': numbers(6); break;
    case 'L': {
      const std::string key = tokens.size() > 1 ? tokens[1] : "";
      const char k = key.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      // The first letter of the key picks kinds 0 to 2 in either case; anything else is read as a
      // number and moved up by 10, so 3 becomes 13 and cannot be mistaken for a lettered kind.
      words.push_back(k == 'R' ? 0 : k == 'V' ? 1 : k == 'P' ? 2 : Number(tokens, 1) + 10);
      words.push_back(Orientation(tokens, 2));
      words.push_back(Number(tokens, 3));
      words.push_back(Number(tokens, 4));
      words.push_back(tokens.size() >= 6 ? Number(tokens, 5) : 0);
      // Commands that stop early get 0 and 2 for the last two words: "L(V,1,30,40)" gives 1, 1,
      // 30, 40, 0, 2.
      words.push_back(tokens.size() >= 7 ? Number(tokens, 6) : 2);
      break;
    }
    case 'P': {
      const std::int32_t points = Number(tokens, 1);
      // Stops at the stated number of points or at the last full pair, whichever comes first:
      // "P(3,0,0,10,0)" promises three points but gives the two that are there.
      for (std::size_t i = 2; i + 1 < tokens.size() && static_cast<std::int32_t>((i - 2) / 2) < points; i += 2) {
        words.push_back(Number(tokens, i));
        words.push_back(Number(tokens, i + 1));
      }
      break;
    }
    case 'T': {
      out->text = tokens.size() > 1 ? tokens[1] : "";
      words.push_back(Orientation(tokens, 2));
      double size = tokens.size() >= 4 ? std::strtod(tokens[3].c_str(), nullptr) : 1.0;
      // Held to the sizes a symbol's text takes (a NaN is the size of a
      // text without one), so the word is a size and not the wrapped cast.
      if (std::isnan(size)) size = 1.0;
      size = std::clamp<double>(size, -kMaxTextSizeFactor, kMaxTextSizeFactor);
      // The size is kept in thousandsths, so 1.0, also the size when none is given, is stored as
      // 1000.
      words.push_back(qv::CheckedInt(size * 1000));
      break;
    }
    default: break;  // F: none
  }
  // Taken at the end because the cases add different numbers of words; a P command's count depends
  // on the points found.
  out->command.paramCount = static_cast<std::int32_t>(words.size());
  out->command.textPresent = !out->text.empty();
  return true;
}

// Splits the text at semicolons and keeps the commands that parse, in their order; an unknown one
// is left out and the rest still read. A null text gives an empty list.
std::vector<Version1Command> ParseVersion1DrawText(const char* text) {
  std::vector<Version1Command> list;
  const std::string all(text ? text : "");
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    const std::string command = all.substr(start, end - start);
    // An empty or one-character command ends the list: "V(0,0);;M(5,5)" yields just the V command.
    if (command.size() <= 1) break;
    Version1Command parsed;
    if (ParseVersion1DrawCommand(command, &parsed)) list.push_back(std::move(parsed));
    start = end + 1;
  }
  return list;
}

// Returns the code of the read itself; the closing steps do not change it.
int ReadVersion1Schematic(SchematicReadContext& ctx, std::FILE* f) {
  int code = ReadObjectsV1(ctx, f);
  // Labels are assigned just after a complete read. The steps below run in any case, since a
  // failed read may have left objects on the page.
  if (code == kReadOk) AssignAllLabels();
  UnmarkPageObjects();
  RecountReferences();
  CheckSchematicData();
  DeleteNullWires();
  // What the read made is the document as stored.
  ClearModifiedCount();
  return code;
}
