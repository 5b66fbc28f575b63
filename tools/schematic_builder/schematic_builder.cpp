/*
 * Creates schematic records through the object model's New calls, fills in their fields and, for
 * parts, dots, labels and texts, sets the document's current circuit as owner. A call that gets no
 * record returns the builder all the same, so a chain runs on and the caller tests part(), wire()
 * and the like afterwards. Ground, Rail and Block all end in Part, and Connect and the point list
 * end in the two-point Wire, so field rules kept there hold for them too. The application symbols
 * must be loaded first, as StartBlankSchematic does.
 */
#include "tools/schematic_builder/schematic_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"

void StartBlankSchematic() {
  SetDrawingDefaults();
  InitSimulationSetup();
  ResetSimulationSetup();
  SymbolTableInit(0);
  ResetPageTable();
  NewTopLevelCircuit();
  LoadApplicationSymbols();
}

namespace {

// The whole field is written: the bytes after the text are stored in the
// file too, so they are cleared to keep files the same from one build to
// the next.
template <std::size_t N>
void SetField(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  // Text that does not fit is cut to N - 1 characters, and null gives an empty field.
  std::snprintf(field, N, "%s", text ? text : "");
}

// Application symbols are tried first, so one of them hides a library symbol of the same name.
SymbolRecord* FindSymbol(const char* name) {
  for (int i = 0; i < kAppSymbolCount; ++i)
    if (std::strcmp(kAppSymbolNames[i], name) == 0) return GetAppSymbol(i);
  return GetSymbol(name, 1);
}

}  // namespace

SchematicBuilder& SchematicBuilder::Part(const char* symbol, const char* reference, const char* value, SchPoint at) {
  SymbolRecord* s = FindSymbol(symbol);
  if (!s) {
    // Cleared so that part() cannot return the part of an earlier call.
    part_ = nullptr;
    return *this;
  }
  return Part(s, reference, value, at);
}

SchematicBuilder& SchematicBuilder::Part(SymbolRecord* symbol, const char* reference, const char* value, SchPoint at) {
  part_ = symbol ? NewPart() : nullptr;
  if (!part_) return *this;
  // The symbol is attached before the texts are written: a null value then leaves what the symbol
  // gave, while an empty one clears it.
  AttachSymbolToPart(part_, symbol);
  SetField(part_->reference, reference);
  if (value) SetField(part_->value, value);
  part_->x = at.x;
  part_->y = at.y;
  part_->owner = Doc().gCurrentCircuit;
  return *this;
}

// The symbol is read into a local record, interned in the symbol table, and the part is made from
// the interned one, because the local record is cleared on the way out whether or not a part was
// made.
SchematicBuilder& SchematicBuilder::Block(const char* file, const char* reference, SchPoint at) {
  SymbolRecord read;
  SymbolInit(&read);
  part_ = nullptr;
  LibraryLink* link = nullptr;
  // The link is looked up only once the file has been read, so an unreadable file adds no link.
  if (TakeHierarchyPartFile(file, &read) && (link = FindOrAddLibraryLink(file, kLinkHierarchyFile, kLinkScopePart))) {
    // The symbol names the file as the link does: by its bare name beside
    // the schematic, so that a saved design does not hold the folder.
    for (char** text : {&read.modelLibrary, &read.sourceLibraryPath}) {
      MemFree(*text);
      *text = DuplicateString(link->path);
    }
    SymbolRecord* symbol = SymbolTableIntern(read.value, &read, kSourceKept, nullptr);
    if (symbol) Part(symbol, reference, read.value, at);
    if (part_) part_->modelLink = link;
  }
  SymbolClear(&read);
  return *this;
}

SchematicBuilder& SchematicBuilder::Ground(SchPoint at) { return Part(kAppSymbolNames[kAppGround], "", "", at); }

// The voltage goes both into the part's value and into its attributes. With a null or empty value,
// or when the attributes cannot be allocated, the part stays but has no attributes set here. Slot
// 6 is written, so kMinPartAttributes must be at least 7.
SchematicBuilder& SchematicBuilder::Rail(const char* name, const char* value, SchPoint at, bool up) {
  Part(kAppSymbolNames[up ? kAppPowerPlus : kAppPowerMinus], name, value, at);
  if (part_ && value && *value && AllocPartAttributes(part_, kMinPartAttributes)) {
    part_->attributes[0].code = 1;
    part_->attributes[1].text = DuplicateString(value);
    part_->attributes[6].code = 1;
  }
  return *this;
}

// The points must share an x or a y. Each axis is sorted by itself, so (40,8) to (16,8) is stored
// as 16,8 to 40,8, horizontal; two equal points count as vertical.
SchematicBuilder& SchematicBuilder::Wire(SchPoint a, SchPoint b) {
  wire_ = NewWire();
  if (!wire_) return *this;
  wire_->orientation = a.x == b.x ? kWireVertical : kWireHorizontal;
  wire_->x1 = std::min(a.x, b.x);
  wire_->y1 = std::min(a.y, b.y);
  wire_->x2 = std::max(a.x, b.x);
  wire_->y2 = std::max(a.y, b.y);
  SetWireDelta(wire_);
  return *this;
}

SchematicBuilder& SchematicBuilder::Wire(std::initializer_list<SchPoint> points) {
  const SchPoint* previous = nullptr;
  for (const SchPoint& p : points) {
    // With fewer than two different points no wire is made, and wire() still gives the earlier
    // one.
    if (previous && (previous->x != p.x || previous->y != p.y)) Wire(*previous, p);
    previous = &p;
  }
  return *this;
}

// The corner lies at b.x, a.y: (0,0) to (32,16) gives (0,0)-(32,0) and (32,0)-(32,16). Points on
// one line need one wire, equal points none.
SchematicBuilder& SchematicBuilder::Connect(SchPoint a, SchPoint b) {
  if (a.x != b.x) Wire(a, {b.x, a.y});
  if (a.y != b.y) Wire({b.x, a.y}, b);
  return *this;
}

SchematicBuilder& SchematicBuilder::Junction(SchPoint at) {
  junction_ = NewJunction();
  if (!junction_) return *this;
  junction_->x = at.x;
  junction_->y = at.y;
  junction_->owner = Doc().gCurrentCircuit;
  return *this;
}

SchematicBuilder& SchematicBuilder::Label(const char* name, SchPoint at, int width) {
  label_ = NewNodeLabel();
  if (!label_) return *this;
  SetField(label_->name, name);
  label_->x = at.x;
  label_->y = at.y;
  // Any negative width asks for measuring; 0 is kept as given.
  label_->width = width >= 0 ? width : NodeLabelWidth(name);
  label_->owner = Doc().gCurrentCircuit;
  return *this;
}

SchematicBuilder& SchematicBuilder::Text(const char* line, SchPoint at) {
  text_ = NewTextObject();
  if (!text_) return *this;
  SetField(text_->text, line);
  text_->x = at.x;
  text_->y = at.y;
  text_->owner = Doc().gCurrentCircuit;
  return *this;
}

SchematicBuilder& SchematicBuilder::TextBox(const char* lines, SchPoint at, int use) {
  // The one-line field stays empty; the lines go into an allocated copy, so the field's size does
  // not limit them.
  Text("", at);
  if (!text_) return *this;
  text_->boxFlag = 1;
  text_->boxLines = DuplicateString(lines);
  text_->netlistUse = use;
  return *this;
}

SchematicBuilder& SchematicBuilder::Page(const char* title) {
  pageMade_ = NewPageCommand();
  // Without a new page the title block would still be that of the page before, so it is left
  // alone.
  if (pageMade_ == 1) SetField(Doc().gTitleBlock.title, title);
  return *this;
}

SchPoint SchematicBuilder::Pin(PartRecord* part, int n) {
  PinGeometry g;
  // Pins count from 0 in the geometry call. A pin that really lies at 0, 0 cannot be told from a
  // failure.
  if (!part || !GetPinGeometry(part, n - 1, &g)) return {};
  return {g.x, g.y};
}
