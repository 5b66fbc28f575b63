/*
 * Manages the memory of copied schematic objects held for pasting. Each item starts with its
 * records initialised, and its kind decides which of them is cleared, so kind must match the
 * record that was filled. The buffer holds a single object, a captured block and a list of items,
 * and clearing it releases all three.
 */
#include "schematic/model/paste_items.h"

#include "schematic/model/memory.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_records.h"

PasteItem::PasteItem() {
  InitPart(&part);
  InitWire(&wire);
  InitNodeLabel(&label);
  InitTextObject(&text);
  InitSubckt(&block);
}

PasteItem::~PasteItem() { Clear(); }

void PasteItem::Clear() {
  switch (kind) {
    case kItemPart:
      ClearPart(&part);
      SymbolFree(symbolCopy);
      symbolCopy = nullptr;
      FreeLibraryLinkPath(&modelLink);
      break;
    case kItemText: ClearTextObject(&text); break;
    case kItemGraphic: FreeGraphicStrings(&graphic); break;
    case kItemBlock: ClearBlockCopy(&block); break;
    default: break;
  }
  // With kind 0 a second call frees nothing, so the destructor may run after an explicit Clear.
  kind = 0;
}

PasteBuffer::PasteBuffer() { InitSubckt(&block); }

PasteBuffer::~PasteBuffer() { ClearPasteBuffer(*this); }

void CopyBlockForPaste(SubcktRecord* block, const SubcktRecord& circuit) {
  InitSubckt(block);
  CopySubckt(block, &circuit);
  // The copy shares the circuit's settings and symbol until it takes its own.
  block->symbolSettings = circuit.symbolSettings ? SymbolGenSettingsDuplicate(circuit.symbolSettings) : nullptr;
  block->symbol = circuit.symbol ? SymbolDuplicate(circuit.symbol) : nullptr;
  // The copy stands outside the circuit list, so it must not keep the original's link into it.
  block->next = nullptr;
}

void ClearBlockCopy(SubcktRecord* block) {
  SymbolFree(block->symbol);
  block->symbol = nullptr;
  ClearSubckt(block);
}

void ClearPasteBuffer(PasteBuffer& buffer) {
  buffer.single.Clear();
  if (buffer.blockHeld) ClearBlockCopy(&buffer.block);
  buffer.blockHeld = 0;
  buffer.items.clear();
  buffer.mode = kPasteObjects;
}

PasteItem& AppendPasteItem(PasteBuffer& buffer) {
  // Items are held by pointer, so a returned reference stays valid when later appends make the
  // vector grow.
  buffer.items.push_back(std::make_unique<PasteItem>());
  return *buffer.items.back();
}

bool PasteBufferHolds(const PasteBuffer& buffer) { return buffer.mode != kPasteObjects || !buffer.items.empty(); }

void DropPasteBufferSymbolLinks(PasteBuffer& buffer) {
  for (auto& item : buffer.items)
    if (item->kind == kItemPart) item->part.symbol = nullptr;
  if (buffer.mode == kPastePart) buffer.single.part.symbol = nullptr;
}
