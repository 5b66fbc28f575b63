// The paste buffer's records: the editor's own store of copied objects, which
// lives as long as the program (it outlives File New and File Open, so what
// was copied in one schematic can be pasted into another).
//
// Either one object (modes 1-6) or a list of items (mode 0). Every record
// here is a copy that the buffer owns together with what it points to: a
// part's texts, pin table and attributes, its own copy of its symbol and of
// its model link; a text's box lines; a graphic's texts; a block's generator
// settings and hierarchy symbol. The part keeps a reference to its symbol in
// the symbols-in-use table it came from until that table is cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/view_types.h"
#include "schematic/model/wires.h"

enum PasteMode : std::int32_t {
  kPasteObjects = 0,
  kPastePart = 1,
  kPasteJunction = 2,
  kPasteWire = 3,
  kPasteLabel = 4,
  kPasteText = 5,
  kPasteGraphic = 6,
};

enum PasteItemKind : std::int32_t {
  kItemPart = 1,
  kItemJunction = 2,
  kItemWire = 3,
  kItemLabel = 4,
  kItemText = 5,
  // A subcircuit block of the page: the items after it, up to the next
  // block item, are its objects.
  kItemBlock = 6,
  kItemGraphic = 8,
};

// One copied object; only the record of its kind is used.
struct PasteItem {
  PasteItem();
  ~PasteItem();
  PasteItem(const PasteItem&) = delete;
  PasteItem& operator=(const PasteItem&) = delete;
  // Frees what the record of the kind owns and makes the item empty (kind 0).
  void Clear();

  std::int32_t kind = 0;
  PartRecord part{};
  SymbolRecord* symbolCopy = nullptr;  // the part's own copy of its symbol
  LibraryLink modelLink{};             // the part's model link copy (path null: none)
  JunctionRecord junction{};
  WireRecord wire{};
  NodeLabelRecord label{};
  TextRecord text{};
  GraphicRecord graphic{};
  SubcktRecord block{};  // owns its generator settings and hierarchy symbol copies
};

struct PasteBuffer {
  std::int32_t mode = kPasteObjects;
  // The single object of modes 1-6, its kind the mode.
  PasteItem single;
  // The subcircuit block captured in Subcircuit select mode (the first word
  // of the clipboard's block record is this flag).
  std::int32_t blockHeld = 0;
  SubcktRecord block{};
  std::vector<std::unique_ptr<PasteItem>> items;
  // The reference point of the list, on the grid.
  SchPoint centre{};
  // The symbol scale in force when the buffer was filled.
  std::int32_t scale = 1;
  std::int32_t ghostState = 0;

  PasteBuffer();
  ~PasteBuffer();
  PasteBuffer(const PasteBuffer&) = delete;
  PasteBuffer& operator=(const PasteBuffer&) = delete;
};

// Empties the buffer: mode 0, no block, no items, everything owned freed.
void ClearPasteBuffer(PasteBuffer& buffer);
// A new empty item at the end of the list.
PasteItem& AppendPasteItem(PasteBuffer& buffer);
// Whether Paste has anything to place.
bool PasteBufferHolds(const PasteBuffer& buffer);
// Drops every part's reference into the symbols-in-use table (the symbol
// copies stay).
void DropPasteBufferSymbolLinks(PasteBuffer& buffer);
// Makes block an owning copy of circuit: its texts, pins and parameters, and
// copies of its generator settings and hierarchy symbol.
void CopyBlockForPaste(SubcktRecord* block, const SubcktRecord& circuit);
// Frees what such a copy owns.
void ClearBlockCopy(SubcktRecord* block);
