#include "schematic/shell/paste_placement.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "schematic/drawing/object_drawing.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/library_links.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/text_tool.h"

namespace {

constexpr int kGhostColour = 3;
// A hierarchy symbol taken over from a pasted block enters the table as
// this source kind; a part's symbol as 0.
constexpr int kBlockSymbolSource = 3;
constexpr int kPowerRailKind = kSymbolPower;

PasteBuffer& Buffer() { return Session().gPasteBuffer; }

// Modes 1-6 hold one object; mode 0 with items a list.
bool HoldsSingle() { return Buffer().mode != kPasteObjects; }

// The symbols-in-use entry equal to the copy, or a new one made from it.
SymbolRecord* BindSymbol(const SymbolRecord& copy, int source) {
  if (SymbolRecord* equal = SymbolTableFindEqual(&copy)) return equal;
  int index = -1;
  return SymbolTableIntern(copy.name, &copy, source, &index);
}

// Binds the buffered part to a symbol of this schematic and its model link
// to this schematic's links: 1, or 0 with a message when it cannot be.
int RebindPart(PartRecord* part, const PasteItem& item) {
  part->symbol = nullptr;
  SymbolRecord* symbol = item.symbolCopy ? BindSymbol(*item.symbolCopy, 0) : nullptr;
  if (!symbol) {
    ErrorBox(0, "Paste part %s symbol info not available", part->reference);
    return 0;
  }
  part->symbol = symbol;
  if (!part->modelLink) return 1;
  part->modelLink = nullptr;
  if (!item.modelLink.path) return 1;
  // A part that loses its model link would simulate as something else:
  // better not pasted than that.
  LibraryLink* link = FindOrAddLibraryLink(item.modelLink.path, item.modelLink.kind, kLinkScopePart);
  if (!link) {
    ErrorBox(0, "Paste part %s cannot keep its model link %s", part->reference, item.modelLink.path);
    return 0;
  }
  part->modelLink = link;
  return 1;
}

bool HasBlocks() {
  for (const auto& item : Buffer().items)
    if (item->kind == kItemBlock) return true;
  return false;
}

void Repaint() {
  CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

// ---- The ghost ----

SchPoint SnappedBoxCentre() {
  const PlacementBox& box = View().gPlacementBox;
  int x = (box.x1 + box.x2) / 2, y = (box.y1 + box.y2) / 2;
  SnapToGrid(&x, &y);
  return {x, y};
}

// The buffer's items follow the placement box, their centre with them.
void MovePasteGhost() {
  PasteBuffer& b = Buffer();
  const SchPoint c = SnappedBoxCentre();
  const int dx = c.x - b.centre.x, dy = c.y - b.centre.y;
  for (auto& p : b.items) {
    PasteItem& item = *p;
    switch (item.kind) {
      case kItemPart: item.part.x += dx, item.part.y += dy, item.part.colour = kGhostColour; break;
      case kItemWire:
        item.wire.x1 += dx, item.wire.y1 += dy, item.wire.x2 += dx, item.wire.y2 += dy;
        item.wire.colour = kGhostColour;
        break;
      case kItemJunction: item.junction.x += dx, item.junction.y += dy, item.junction.colour = kGhostColour; break;
      case kItemLabel: item.label.x += dx, item.label.y += dy; break;
      case kItemText: item.text.x += dx, item.text.y += dy; break;
      case kItemGraphic:
        item.graphic.refX += dx, item.graphic.refY += dy;
        item.graphic.x1 += dx, item.graphic.y1 += dy, item.graphic.x2 += dx, item.graphic.y2 += dy;
        break;
      default: break;
    }
  }
  b.centre = c;
}

// The items' extent on the sheet: every object's box, a label's name with
// a grid step above and below its base line; blocks add nothing.
void ItemExtent(int* x1, int* y1, int* x2, int* y2) {
  *x1 = View().gSheetExtent.width, *y1 = View().gSheetExtent.height;
  *x2 = *y2 = 0;
  auto widen = [&](int ax, int ay, int bx, int by) {
    *x1 = std::min({*x1, ax, bx}), *y1 = std::min({*y1, ay, by});
    *x2 = std::max({*x2, ax, bx}), *y2 = std::max({*y2, ay, by});
  };
  const int s = Doc().gSymbolScale * View().gGridStep.y;
  for (const auto& p : Buffer().items) {
    const PasteItem& item = *p;
    switch (item.kind) {
      case kItemPart: {
        const PartRecord& part = item.part;
        widen(part.x + part.box.x1, part.y + part.box.y1, part.x + part.box.x2, part.y + part.box.y2);
        break;
      }
      case kItemWire: widen(item.wire.x1, item.wire.y1, item.wire.x2, item.wire.y2); break;
      case kItemJunction: {
        const JunctionRecord& d = item.junction;
        widen(d.x + d.boxX1, d.y + d.boxY1, d.x + d.boxX2, d.y + d.boxY2);
        break;
      }
      case kItemLabel: widen(item.label.x, item.label.y - s, item.label.x + item.label.width, item.label.y + s); break;
      case kItemText: {
        const TextRecord& t = item.text;
        widen(t.x + t.extentX1, t.y + t.extentY1, t.x + t.extentX2, t.y + t.extentY2);
        break;
      }
      case kItemGraphic: widen(item.graphic.x1, item.graphic.y1, item.graphic.x2, item.graphic.y2); break;
      default: break;
    }
  }
  // A list of blocks alone spans nothing: the box shrinks to its centre.
  if (*x2 < *x1 || *y2 < *y1) *x1 = *x2 = Buffer().centre.x, *y1 = *y2 = Buffer().centre.y;
}

void ErasePasteGhost() {
  Buffer().ghostState = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

// ---- Dropping ----

// The pasted block's own circuit record, appended to the page; null when
// out of memory (reported).
SubcktRecord* NewBlockFrom(const SubcktRecord& source, int moveMark) {
  SubcktRecord* c = NewSubckt();
  if (!c) return nullptr;
  const std::int32_t index = c->index;
  CopySubckt(c, &source);
  c->index = index;
  // The source's pins are parts of another page: the list is collected
  // again where it is needed.
  MemFree(c->pins);
  c->pins = nullptr;
  c->pinCount = 0;
  c->moveMark = moveMark;
  c->nodeCapacity = c->nodeCount = 0;
  c->rebuildNodes = 1;
  c->symbolSettings = source.symbolSettings ? SymbolGenSettingsDuplicate(source.symbolSettings) : nullptr;
  c->symbol = source.symbol ? BindSymbol(*source.symbol, kBlockSymbolSource) : nullptr;
  return c;
}

// A new page object for each item: 1, or 0 when the paste must stop (out
// of memory). A part that cannot be bound here is left out (told), and the
// rest is pasted.
int DropItem(PasteItem& item, SubcktRecord* owner, bool blockHeld, SubcktRecord** blockOwner) {
  switch (item.kind) {
    case kItemBlock: {
      SubcktRecord* c = NewBlockFrom(item.block, 1);
      if (!c) return 0;
      *blockOwner = c;
      return 1;
    }
    case kItemPart: {
      PartRecord source = item.part;
      if (!RebindPart(&source, item)) return 1;
      bool renumber = false;
      if (source.reference[0] && source.symbol->kind != kPowerRailKind && !blockHeld &&
          FindPartByReference(source.reference, owner))
        renumber = true;
      PartRecord* part = NewPart();
      if (!part) return 0;
      CopyPart(part, &source);
      part->owner = owner;
      part->colour = View().gDrawColours.parts;
      ResetPartPinNodes(part);
      if (renumber) {
        int index = -1;
        const int number = NextReferenceNumber(part, &index);
        if (number > 0) FormatPartReference(part, number);
      }
      part->selected = 1;
      return 1;
    }
    case kItemJunction: {
      JunctionRecord* d = NewJunction();
      if (!d) return 0;
      CopyJunction(d, &item.junction);
      d->owner = owner, d->colour = View().gDrawColours.junctions, d->selected = 1;
      return 1;
    }
    case kItemWire: {
      WireRecord* w = NewWire();
      if (!w) return 0;
      CopyWire(w, &item.wire);
      w->owner = owner, w->label = nullptr, w->colour = View().gDrawColours.wires, w->selected = 1;
      return 1;
    }
    case kItemLabel: {
      NodeLabelRecord* l = NewNodeLabel();
      if (!l) return 0;
      CopyNodeLabel(l, &item.label);
      l->owner = owner, l->colour = View().gDrawColours.labels, l->selected = 1;
      return 1;
    }
    case kItemText: {
      TextRecord* t = NewTextObject();
      if (!t) return 0;
      CopyTextObject(t, &item.text);
      t->owner = owner, t->colour = t->normalColour, t->selected = 1;
      return 1;
    }
    case kItemGraphic: {
      GraphicRecord* g = AppendGraphic();
      if (!g) return 0;
      CopyGraphic(g, item.graphic);
      g->colour = g->normalColour, g->selected = 1;
      return 1;
    }
    default: return 1;
  }
}

// The block's name is taken on some page: a new one is asked for.
void RenameBlockIfTaken(SubcktRecord* block) {
  char name[sizeof block->name];
  std::memcpy(name, block->name, sizeof name);
  // The new record itself does not count.
  block->name[0] = '\0';
  int page = 0;
  const bool taken = FindSubcktByName(name, &page) != nullptr;
  std::memcpy(block->name, name, sizeof name);
  if (!taken) return;
  char caption[64];
  std::snprintf(caption, sizeof caption, "PASTE SUBCIRCUIT: %s", name);
  char answer[128];
  std::snprintf(answer, sizeof answer, "%s", name);
  const int length = ShowInputTextDialog(caption, "Already exists! Enter new name:", answer, sizeof answer);
  if (length <= 0 || !answer[0]) return;
  std::snprintf(block->name, sizeof block->name, "%.31s", answer);
  if (block->symbolSettings)
    std::snprintf(block->symbolSettings->name, sizeof block->symbolSettings->name, "X%.30s", block->name);
}

// Copies of every object of the buffer, selected, moved to the box centre.
void DropGroup() {
  PasteBuffer& b = Buffer();
  SubcktRecord* block = nullptr;
  if (b.blockHeld) {
    block = NewBlockFrom(b.block, 0);
    if (!block) return;  // reported; the group stays on the cursor
    Doc().gCurrentCircuit = block;
  }
  SubcktRecord* blockOwner = nullptr;
  for (auto& p : b.items) {
    SubcktRecord* owner = blockOwner ? blockOwner : Doc().gCurrentCircuit;
    if (!DropItem(*p, owner, b.blockHeld != 0, &blockOwner)) break;
  }
  const SchPoint c = SnappedBoxCentre();
  const int dx = c.x - b.centre.x, dy = c.y - b.centre.y;
  TranslateSelected(dx, dy);
  if (block) {
    block->areaX1 += dx, block->areaY1 += dy, block->areaX2 += dx, block->areaY2 += dy;
    RenameBlockIfTaken(block);
    Doc().gCurrentCircuit = Doc().gSubcktListHead;
  }
  ClearSubcktMarks();
  ClearSelection();
  View().gEditState = EditIdle;
  AssignAllLabels();
  MarkModified();
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  Doc().gNodesDirty = 1;
  Repaint();
}

}  // namespace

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

void StartGroupPaste() {
  PasteBuffer& b = Buffer();
  PlacementBox& box = View().gPlacementBox;
  box.state = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ItemExtent(&x1, &y1, &x2, &y2);
  CentreCursorInView();
  box.width = x2 - x1;
  box.height = y2 - y1;
  box.kind = kBoxCentred;
  box.state = 1;
  TrackRubberBox(&box);
  // The whole group should fit the view: zoom out step by step, up to the
  // fit-page level.
  const int hw = (x2 - x1) / 2, hh = (y2 - y1) / 2;
  const DrawingState& s = View().gDrawState;
  while ((hw > 0.4 * s.visibleWidth || hh > 0.4 * s.visibleHeight) && Doc().gZoomLevel < kZoomFitPage) {
    const int level = Doc().gZoomLevel;
    ZoomOut();
    if (Doc().gZoomLevel == level) break;
    SetZoomLevel();
  }
  View().gEditState = EditPasteGroup;
  View().gSkipGhostErase = 0;
  // Blocks show only their box: their objects land where the box drops.
  b.ghostState = !b.blockHeld && !HasBlocks() && !b.items.empty() ? 1 : 0;
  SetStatusText(2, " Paste", 0);
  SetStatusText(1, " Select paste location", 0);
  Repaint();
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
  UndoSnapshot();
  if (!HoldsSingle()) {
    StartGroupPaste();
    return;
  }
  CentreCursorInView();
  if (PasteSingleObject(owner)) MarkModified();
}

void UpdatePasteGhost(void*, const SheetMouse&) {
  PasteBuffer& b = Buffer();
  if (b.ghostState == 0) return;
  b.ghostState = 2;
  MovePasteGhost();
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void PaintPasteGhost() {
  PasteBuffer& b = Buffer();
  if (b.ghostState != 2 || !View().gDrawDC) return;
  for (auto& p : b.items) {
    PasteItem& item = *p;
    switch (item.kind) {
      case kItemPart: {
        if (!item.symbolCopy) break;
        // The part's own symbol copy stands in for the one it will be bound to.
        SymbolRecord* bound = item.part.symbol;
        item.part.symbol = item.symbolCopy;
        DrawPart(&item.part, kPartNormal);
        item.part.symbol = bound;
        break;
      }
      case kItemWire:
        DrawLineDelta(item.wire.x1, item.wire.y1, item.wire.x2 - item.wire.x1, item.wire.y2 - item.wire.y1,
                      item.wire.colour);
        break;
      case kItemJunction: DrawJunction(item.junction.x, item.junction.y, item.junction.colour); break;
      default: break;
    }
  }
}

int PasteGroupClick(const SheetMouse& mouse) {
  if (mouse.message != SheetMessage::RightDown && mouse.message != SheetMessage::LeftDown) return 0;
  UpdateStatusBar();
  EraseRubberBox();
  if (mouse.message == SheetMessage::RightDown) {
    View().gEditState = EditIdle;
    ErasePasteGhost();
    Repaint();
    return -1;
  }
  // The group lands where the box was last kept on the sheet, which near
  // an edge is not under the click.
  if (!mouse.escape) SetCursorPointFromDevice(mouse.x, mouse.y);
  ErasePasteGhost();
  DropGroup();
  return 1;
}
