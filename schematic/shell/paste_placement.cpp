#include "schematic/shell/paste_placement.h"

#include "schematic/model/library_links.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/undo.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/text_tool.h"

namespace {

PasteBuffer& Buffer() { return Session().gPasteBuffer; }

// Modes 1-6 hold one object; mode 0 with items a list.
bool HoldsSingle() { return Buffer().mode != kPasteObjects; }

// Binds the buffered part to a symbol of this schematic and its model link
// to this schematic's links: 1, or 0 with a message when it cannot be.
int RebindPart(PartRecord* part, const PasteItem& item) {
  part->symbol = nullptr;
  if (!item.symbolCopy) {
    ErrorBox(0, "Paste part %s symbol info not available", part->reference);
    return 0;
  }
  SymbolRecord* symbol = SymbolTableFindEqual(item.symbolCopy);
  int index = -1;
  if (!symbol) symbol = SymbolTableIntern(item.symbolCopy->name, item.symbolCopy, 0, &index);
  if (!symbol) {
    ErrorBox(0, "Paste part %s symbol info not available", part->reference);
    return 0;
  }
  part->symbol = symbol;
  if (!part->modelLink) return 1;
  part->modelLink = nullptr;
  if (!item.modelLink.path) return 1;
  // A part that loses its model link would simulate as something else:
  // better no paste than that.
  LibraryLink* link = FindOrAddLibraryLink(item.modelLink.path, item.modelLink.kind, 2);
  if (!link) {
    ErrorBox(0, "Paste part %s cannot keep its model link %s", part->reference, item.modelLink.path);
    return 0;
  }
  part->modelLink = link;
  return 1;
}

}  // namespace

bool PasteBufferPlaceable() { return HoldsSingle(); }

int PasteSingleObject(void* owner) {
  PasteItem& item = Buffer().single;
  switch (Buffer().mode) {
    case kPastePart:
      if (!RebindPart(&item.part, item)) return 0;
      StartPastePart(owner, &item.part);
      return View().gEditState == EditPlacePart ? 1 : 0;
    case kPasteWire: StartPasteWire(item.wire); return View().gEditState == EditPasteWire ? 1 : 0;
    case kPasteLabel: StartPasteLabel(item.label); return View().gEditState == EditPlaceLabel ? 1 : 0;
    case kPasteText: StartPasteText(item.text); return View().gEditState == EditPlaceText ? 1 : 0;
    case kPasteGraphic: return StartPasteGraphic(item.graphic);
    default: return 0;  // a junction alone is not placed
  }
}

void PasteBufferCommand(void* owner) {
  ClearSelection();
  PasteBuffer& b = Buffer();
  if (!PasteBufferHolds(b)) {
    InfoBox("Paste buffer empty");
    return;
  }
  if (b.scale != Doc().gSymbolScale) {
    WarningBox("Paste object(s) symbol scale, x%d, is not compatible", b.scale);
    return;
  }
  // Object lists are placed as a group, which is not built: the menu keeps
  // Paste greyed for them.
  if (!HoldsSingle()) return;
  UndoSnapshot();
  CentreCursorInView();
  if (PasteSingleObject(owner)) MarkModified();
}

int PasteGroupClick(const SheetMouse&) { return 0; }
void UpdatePasteGhost(void*, const SheetMouse&) {}
void PaintPasteGhost() {}
