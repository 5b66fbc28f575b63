#include "schematic/model/schematic_writer.h"


#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <cstring>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/byte_codec.h"
#include "common/write_failure.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/program_version.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/sheets_record.h"
#include "schematic/model/simset_block.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

// The document's marker data: nothing in this version fills them; the
// header's marker word stands for them.
struct MarkerData {
  char name[256];
  std::int32_t words[6];
};
MarkerData gMarkerData = {};

std::size_t gWriteLimit = 0;

// The stream being written and the code of the last write that failed.
std::FILE* gOut = nullptr;
int gCode = 0;

// A stream that failed once stays failed: stdio may report a later write
// to it as done although nothing reached the file, so every write is also
// judged by the stream's error state.
bool Failed(bool written) { return !written || std::ferror(gOut); }

void Put(const void* data, std::size_t n, int code) {
  if (n > 0 && Failed(qv::WriteFileBytes(gOut, data, n))) gCode = code;
}

void PutBytes(const std::vector<std::uint8_t>& bytes, int code) { Put(bytes.data(), bytes.size(), code); }

void PutInt(std::int32_t value, int code) {
  if (Failed(qv::WriteLE32(gOut, value))) gCode = code;
}

void PutMarker(const char* text, int code) {
  char marker[kMarkerSize] = {};
  std::strncpy(marker, text, kMarkerSize - 1);
  Put(marker, sizeof marker, code);
}

void PutCounted(const char* text, int code) {
  if (Failed(WriteCountedString16Max(gOut, text, kCountedStringMax) != 0)) gCode = code;
}

// int32 L and, when L > 0, the L characters and the NUL. The length is cut
// to what a reader takes, so that every file written reads back.
void PutLengthText(const char* text, int maxLength, int lengthCode, int textCode) {
  std::int32_t length = text ? static_cast<std::int32_t>(std::strlen(text)) : 0;
  if (length > maxLength) length = maxLength;
  PutInt(length, lengthCode);
  if (length <= 0) return;
  Put(text, static_cast<std::size_t>(length), textCode);
  const char nul = '\0';
  Put(&nul, 1, textCode);
}

// An empty text behind a set pointer would announce a string that a reader
// refuses as damage: the images are written as if the pointer were null.
char* NonEmpty(char* text) { return text && text[0] ? text : nullptr; }

template <typename Record>
std::vector<std::uint8_t> Image(void (*write)(qv::ByteWriter&, const Record&), const Record& record) {
  qv::ByteWriter w;
  write(w, record);
  return w.Take();
}

int OwnerIndex(const SubcktRecord* owner) { return owner ? owner->index : 0; }

// ---- Symbols ----

int WriteSymbol(std::FILE* file, const SymbolRecord& symbol) {
  int code = 0;
  auto put = [&](const void* data, std::size_t n, int c) {
    if (n > 0 && (!qv::WriteFileBytes(file, data, n) || std::ferror(file))) code = c;
  };
  SymbolRecord image = symbol;
  image.spareText = NonEmpty(symbol.spareText);
  image.netlistTemplate = NonEmpty(symbol.netlistTemplate);
  image.ntpText = NonEmpty(symbol.ntpText);
  image.modelLibrary = NonEmpty(symbol.modelLibrary);
  image.sourceLibraryPath = NonEmpty(symbol.sourceLibraryPath);
  std::vector<std::uint8_t> bytes = Image(WriteSymbolImage, image);
  put(bytes.data(), bytes.size(), 123);

  auto putCommands = [&](const DrawCommand* commands, int count, int c) {
    for (int i = 0; i < count; ++i) {
      qv::ByteWriter w;
      WriteDrawCommandImage(w, commands ? commands[i] : DrawCommand{});
      put(w.bytes().data(), w.bytes().size(), c);
    }
  };
  auto putPins = [&](const PinRecord* pins, int count, int c) {
    for (int i = 0; i < count; ++i) {
      qv::ByteWriter w;
      WritePinImage(w, pins ? pins[i] : PinRecord{});
      put(w.bytes().data(), w.bytes().size(), c);
    }
  };
  putCommands(symbol.commands, symbol.commandCount, 124);
  putPins(symbol.pins, symbol.pinCount, 126);
  if (symbol.viewCommandCount > 0) {
    putCommands(symbol.viewCommands, symbol.viewCommandCount, 127);
    if (symbol.viewPins) putPins(symbol.viewPins, symbol.pinCount, 129);
  }
  const struct {
    const char* text;
    int code;
  } texts[] = {{image.spareText, 130},
               {image.netlistTemplate, 131},
               {image.ntpText, 132},
               {image.modelLibrary, 133},
               {image.sourceLibraryPath, 135}};
  for (const auto& t : texts)
    if (t.text && (!WriteCountedString16Max(file, t.text, kCountedStringMax) || std::ferror(file))) code = t.code;
  return code;
}

// ---- Page blocks ----

void WriteSheetHeader() {
  PutMarker(kSheetStartMarker, 150);
  for (int i = 0; i < kSheetReservedWords; ++i) PutInt(0, 151);
  PutInt(View().gViewOrigin.x, 152);
  PutInt(View().gViewOrigin.y, 153);
  // The point the view is centred on, on the grid: the reader puts the
  // cursor there.
  int stepX = View().gGridStep.x > 0 ? View().gGridStep.x : 8;
  int stepY = View().gGridStep.y > 0 ? View().gGridStep.y : 8;
  PutInt(View().gViewOrigin.x + ((View().gDrawState.visibleWidth / 2) / stepX) * stepX, 154);
  PutInt(View().gViewOrigin.y + ((View().gDrawState.visibleHeight / 2) / stepY) * stepY, 155);
  PutInt(Doc().gFirstNodeNumber, 156);
  // The view settings are 16-bit in memory and int32 in the file.
  PutInt(static_cast<std::uint16_t>(Doc().gZoomLevel), 157);
  PutInt(static_cast<std::uint16_t>(Doc().gBorderStyle), 158);
  PutInt(static_cast<std::uint16_t>(Doc().gGridDotsShown), 159);
  PutInt(static_cast<std::uint16_t>(Doc().gTitleBlockShown), 160);
  PutInt(static_cast<std::uint16_t>(Doc().gSheetSize), 161);
  PutInt(static_cast<std::uint16_t>(Doc().gSymbolScale), 162);
  PutInt(static_cast<std::uint16_t>(View().gNodeNumbersShown), 163);
  StampRevision();
  PutBytes(Image(WriteTitleBlockImage, Doc().gTitleBlock), 164);
}

void WriteCircuit(SubcktRecord* circuit, int index) {
  circuit->index = index;
  SubcktRecord image = *circuit;
  image.description = NonEmpty(circuit->description);
  if (!circuit->params) image.paramCount = 0;
  PutBytes(Image(WriteSubcktImage, image), 167);
  if (image.description) PutLengthText(image.description, kMaxFileTextLength, 168, 169);
  for (int i = 0; i < image.paramCount; ++i) {
    SubcktParam param = circuit->params[i];
    param.description = NonEmpty(param.description);
    PutBytes(Image(WriteSubcktParamImage, param), 170);
    if (param.description) PutLengthText(param.description, kMaxFileTextLength, 171, 172);
  }
  if (const SymbolGenSettings* settings = circuit->symbolSettings) {
    PutBytes(Image(WriteGenSettingsImage, *settings), 173);
    if (settings->pinDefs) {
      for (int i = 0; i < settings->pinCount; ++i) PutBytes(Image(WriteGenPinDefImage, settings->pinDefs[i]), 174);
    }
  }
  // The id is the symbol's position in the symbol block; a symbol that is
  // no longer in the table has none.
  if (circuit->symbol) PutInt(SymbolTableIndexOf(circuit->symbol), 175);
}

void WritePart(const PartRecord* part) {
  PartRecord image = *part;
  for (char*& line : image.paramLines) line = NonEmpty(line);
  image.netlistTemplate = NonEmpty(part->netlistTemplate);
  image.secondTemplate = NonEmpty(part->secondTemplate);
  if (!part->attributes) image.attributeCount = 0;
  PutBytes(Image(WritePartImage, image), 203);
  PutInt(part->symbol ? part->symbol->marker : -1, 204);
  for (const char* line : image.paramLines) PutCounted(line, 205);
  int pins = part->symbol ? part->symbol->pinCount : 0;
  if (pins < 0) pins = 0;
  PutInt(pins, 208);
  for (int i = 0; i < pins; ++i) {
    const NodeLabelRecord* label = part->pinNodes ? part->pinNodes[i].label : nullptr;
    PutInt(label ? label->fileIndex : -1, 209);
  }
  for (int i = 0; i < image.attributeCount; ++i) {
    PartAttribute attribute = part->attributes[i];
    PutBytes(Image(WritePartAttributeImage, attribute), 210);
    PutCounted(attribute.text, 211);
  }
  if (image.netlistTemplate) PutCounted(image.netlistTemplate, 212);
  if (image.secondTemplate) PutCounted(image.secondTemplate, 213);
  PutInt(part->modelLink ? part->modelLink->index : -1, 214);
  PutInt(OwnerIndex(part->owner), 215);
}

// Writes one object block: marker and count, then each object; stops at the
// first object after which a code is stored.
template <typename Record, typename WriteOne>
bool WriteObjectBlock(const char* marker, int markerCode, int countCode, Record* head, int count, WriteOne writeOne) {
  PutMarker(marker, markerCode);
  PutInt(count, countCode);
  if (gCode) return false;
  Record* r = head;
  for (int i = 0; r && i < count; ++i, r = r->next) {
    writeOne(r, i);
    if (gCode) return false;
  }
  return true;
}

// The number of records a list really holds up to its count: a count that
// runs past the end of its list is not written as stated.
template <typename Record>
int ListLength(Record* head, int count) {
  int n = 0;
  for (Record* r = head; r && n < count; r = r->next) ++n;
  return n;
}

int WritePageBlocks() {
  WriteSheetHeader();

  if (!WriteObjectBlock(kCircuitBlockMarker, 165, 166, Doc().gSubcktListHead, ListLength(Doc().gSubcktListHead, Doc().gSubcktCount),
                        [](SubcktRecord* c, int i) { WriteCircuit(c, i); }))
    return gCode;

  if (!WriteObjectBlock(kLabelBlockMarker, 180, 181, Doc().gLabelListHead, ListLength(Doc().gLabelListHead, Doc().gLabelCount),
                        [](NodeLabelRecord* l, int i) {
                          l->fileIndex = i;
                          PutBytes(Image(WriteNodeLabelImage, *l), 184);
                          PutInt(OwnerIndex(l->owner), 185);
                        }))
    return gCode;

  if (!WriteObjectBlock(kPartBlockMarker, 201, 202, Doc().gPartListHead, ListLength(Doc().gPartListHead, Doc().gPartCount),
                        [](PartRecord* p, int) { WritePart(p); }))
    return gCode;

  if (!WriteObjectBlock(kWireBlockMarker, 220, 221, Doc().gWireListHead, ListLength(Doc().gWireListHead, Doc().gWireCount),
                        [](WireRecord* w, int) {
                          PutBytes(Image(WriteWireImage, *w), 222);
                          PutInt(w->label ? w->label->fileIndex : -1, 223);
                          PutInt(OwnerIndex(w->owner), 224);
                        }))
    return gCode;

  if (!WriteObjectBlock(kDotBlockMarker, 1, 230, Doc().gJunctionListHead, ListLength(Doc().gJunctionListHead, Doc().gJunctionCount),
                        [](JunctionRecord* d, int) {
                          PutBytes(Image(WriteJunctionImage, *d), 1);
                          PutInt(OwnerIndex(d->owner), 231);
                        }))
    return gCode;

  if (!WriteObjectBlock(kTextBlockMarker, 1, 241, Doc().gTextListHead, ListLength(Doc().gTextListHead, Doc().gTextCount),
                        [](TextRecord* t, int) {
                          TextRecord image = *t;
                          image.boxLines = NonEmpty(t->boxLines);
                          PutBytes(Image(WriteTextImage, image), 1);
                          PutLengthText(image.boxLines, kMaxBoxLinesLength - 1, 1, 1);
                          PutInt(OwnerIndex(t->owner), 242);
                        }))
    return gCode;

  PutMarker(kGraphBlockMarker, 1);
  int graphics = ListLength(Doc().gGraphicListHead, Doc().gGraphicCount);
  PutInt(graphics, 251);
  if (gCode) return gCode;
  const GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < graphics; ++i, g = g->next) {
    int code = WriteGraphicEntry(gOut, *g);
    // The entry's last part failed too when the stream did.
    if (!code && std::ferror(gOut)) code = g->textBlock.text ? 256 : 255;
    if (code) gCode = code;
    if (gCode) return gCode;
  }

  // This version never fills these lists; only their counts are stored.
  PutMarker(kMarkerBlockMarker, 1);
  PutInt(0, 271);
  if (gCode) return gCode;
  PutMarker(kMeasureBlockMarker, 1);
  PutInt(0, 282);
  if (gCode) return gCode;
  PutMarker(kFileObjectBlockMarker, 1);
  PutInt(0, 262);
  return gCode;
}

// The page whose top-level circuit says what the file is as a hierarchy
// schematic: the first.
SubcktRecord* FirstPageTopCircuit() {
  if (Doc().gCurrentPage == 0) return Doc().gSubcktListHead;
  return Doc().gPageTable[0].used ? Doc().gPageTable[0].circuitHead : nullptr;
}

int WriteHeader() {
  char magic[kFileMagicSize] = {};
  std::memcpy(magic, kSchematicMagic, std::strlen(kSchematicMagic));
  Put(magic, sizeof magic, 101);
  char version[kFileVersionTextSize] = {};
  GetProgramVersion(version);
  version[kFileVersionTextSize - 2] = version[kFileVersionTextSize - 1] = '\0';
  Put(version, sizeof version, 102);
  PutInt(Doc().gLabelPinPartCount > 0 ? kFormatWithLabelPins : kFormatCurrent, 103);

  const SubcktRecord* top = FirstPageTopCircuit();
  int flag = 0;
  if (Doc().gHierarchySchematic) flag = top && SymbolTableIndexOf(top->symbol) >= 0 ? 1 : -1;
  PutInt(flag, 103);
  if (flag == 1) {
    char name[kBlockNameSize] = {};
    std::memcpy(name, top->name, strnlen(top->name, sizeof top->name - 1));
    Put(name, sizeof name, 104);
    if (int code = WriteSymbolRecord(gOut, top->symbol)) gCode = code;
    if (gCode) return gCode;
  }
  for (int i = 0; i < kHeaderReservedWords; ++i) PutInt(0, 106);
  PutInt(0, 112);  // the feature word: this version uses no optional feature
  PutInt(View().gBiasVoltagesShown, 110);
  PutInt(View().gBiasCurrentsShown, 110);
  if (WriteMarkerWord(gOut)) gCode = 111;
  return gCode;
}

int WriteLinks() {
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  PutInt(ListLength(Doc().gLibraryLinks.head, Doc().gLibraryLinks.count), 113);
  if (Doc().gLibraryLinks.count > 0 && (WriteLibraryLinks(gOut) || std::ferror(gOut))) gCode = 1;
  PutInt(0, 114);
  PutInt(0, 115);
  return gCode;
}

int WriteSymbolBlock() {
  SymbolTableMarkUsed();
  PutMarker(kSymbolBlockMarker, 120);
  int count = Doc().gSymbolsInUse.entries ? Doc().gSymbolsInUse.count : 0;
  PutInt(count, 121);
  if (gCode) return gCode;
  for (int i = 0; i < count; ++i) {
    SymbolUseEntry& entry = Doc().gSymbolsInUse.entries[i];
    Put(entry.name, sizeof entry.name, 125);
    if (entry.symbol) {
      entry.symbol->marker = i;
      if (int code = WriteSymbolRecord(gOut, entry.symbol)) gCode = code;
    } else {
      // A table entry without a record cannot happen after a refresh; an
      // empty symbol keeps the ids of the others right.
      SymbolRecord empty;
      SymbolInit(&empty);
      empty.marker = i;
      if (int code = WriteSymbolRecord(gOut, &empty)) gCode = code;
    }
    PutInt(entry.sourceKind, 136);
    if (gCode) return gCode;
  }
  return 0;
}

void WriteSheetsBlock() {
  PutMarker(kSheetsBlockMarker, 140);
  qv::ByteWriter record;
  WriteSheetsRecord(record);
  PutBytes(record.bytes(), 141);
  for (int i = 0; i < Doc().gPageCount && i < kMaxPages; ++i) {
    const char* name = Doc().gPageInfo[i].name;
    if (!name || !name[0]) {
      PutInt(0, 144);
      continue;
    }
    std::size_t length = strnlen(name, kMaxFileTextLength - 1);
    PutInt(static_cast<std::int32_t>(length + 1), 142);
    Put(name, length, 143);
    const char nul = '\0';
    Put(&nul, 1, 143);
  }
}

int WritePages() {
  int start = Doc().gCurrentPage;
  int result = 0;
  VisitAllPages([&result](int) {
    result = WriteSheetBlocks();
    return result ? kPageVisitStop : kPageVisitKeep;
  });
  if (Doc().gCurrentPage != start || Doc().gPageCount > 1) InvalidateSheet();
  return result;
}

// ---- A stream into memory ----

// Collects the file in memory; with a limit it refuses to grow beyond it,
// as a full disk would.
struct MemorySink {
  std::string data;
  std::size_t limit = 0;
  int error = 0;  // the system's error number of the write that failed
};

ssize_t SinkWrite(void* cookie, const char* buffer, std::size_t size) {
  auto* sink = static_cast<MemorySink*>(cookie);
  std::size_t room = size;
  if (sink->limit > 0) room = sink->data.size() >= sink->limit ? 0 : std::min(size, sink->limit - sink->data.size());
  try {
    sink->data.append(buffer, room);
  } catch (const std::bad_alloc&) {
    errno = sink->error = ENOMEM;
    return -1;
  }
  if (room < size) {
    errno = sink->error = ENOSPC;
    return room > 0 ? static_cast<ssize_t>(room) : -1;
  }
  return static_cast<ssize_t>(size);
}

std::FILE* OpenSink(MemorySink* sink) {
  cookie_io_functions_t functions = {};
  functions.write = SinkWrite;
  std::FILE* file = fopencookie(sink, "wb", functions);
  // Unbuffered: each field reaches the sink at once, so a failure is seen
  // by the write of the field it belongs to.
  if (file) std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

}  // namespace

int WriteSymbolRecord(std::FILE* file, const SymbolRecord* symbol) {
  if (!symbol) return 123;
  return WriteSymbol(file, *symbol);
}

int WriteMarkerWord(std::FILE* file) { return qv::WriteLE32(file, 0) && !std::ferror(file) ? 0 : 1; }

void ClearMarkerData() { gMarkerData = MarkerData{}; }

void SetSchematicWriteLimit(std::size_t bytes) { gWriteLimit = bytes; }

int WriteSheetBlocks() {
  if (gCode) return gCode;
  return WritePageBlocks();
}

int WriteSchematicStream(std::FILE* file) {
  std::FILE* previous = gOut;
  gOut = file;
  gCode = 0;
  int result = 0;
  do {
    if ((result = WriteHeader())) break;
    if ((result = WriteLinks())) break;
    if ((result = WriteSymbolBlock())) break;
    WriteSheetsBlock();
    if ((result = WritePages())) break;
    SimsetWrite setup = WriteSimsetBlock(file, Doc());
    ShowReadMessages(setup.messages);
    result = setup.code;
  } while (false);
  // Whatever the blocks reported, a stream that failed is no file.
  if (!result && std::ferror(file)) result = 1;
  gOut = previous;
  gCode = 0;
  return result;
}

int WriteSchematicFile(const char* path, std::string* reason) {
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  // The checks below report into the netlist map only while a netlist is
  // being compiled.
  Doc().gMapFile = nullptr;

  int labelPinParts = 0;
  VisitAllPages([&labelPinParts](int) {
    CheckSchematicData();
    labelPinParts += Doc().gLabelPinPartCount;
    return kPageVisitChanged;
  });
  Doc().gLabelPinPartCount = labelPinParts;

  // The replacement is made first: a file that cannot be written is
  // refused before the work, and a failure later leaves the old file whole.
  qv::FileReplacement out(path ? path : "");
  if (!out.open()) {
    if (reason) *reason = out.FailureText();
    return -1;
  }
  MemorySink sink;
  sink.limit = gWriteLimit;
  std::FILE* file = OpenSink(&sink);
  if (!file) {
    if (reason) *reason = qv::WriteFailureReason(errno);
    return -1;
  }
  int result = WriteSchematicStream(file);
  std::fclose(file);
  if (result) {
    if (reason) *reason = qv::WriteFailureReason(sink.error);
    return result;
  }
  if (!out.Write(sink.data) || !out.Commit()) {
    if (reason) *reason = out.FailureText();
    return -1;
  }
  return 0;
}
