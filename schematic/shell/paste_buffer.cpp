/*
 * Copies the selected objects into the session's paste buffer, in a form that can outlive the
 * page, and for a cut also deletes the originals. One selected object fills the buffer's single
 * record and decides its mode; the group select modes append items to a list and note a centre
 * from which a later paste measures its shift. CopySelection and CutSelection empty the buffer,
 * then choose between these paths by select mode. Capturing has to come before unselecting or
 * deleting, because it reads the selection pointers and the selected flags.
 */
#include "schematic/shell/paste_buffer.h"

#include <vector>

#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/shell_windows.h"

namespace {

PasteBuffer& Buffer() { return Session().gPasteBuffer; }

// A copy of the part that carries its own symbol and model link, so that it
// can be pasted after the schematic it came from is gone.
void TakePart(PasteItem& item, const PartRecord& part) {
  item.kind = kItemPart;
  ClearPart(&item.part);
  CopyPart(&item.part, &part);
  // A pointer to the schematic's own link must not stay in the buffer. The part gets a link only
  // when the copy below succeeds.
  item.part.modelLink = nullptr;
  item.symbolCopy = SymbolDuplicate(part.symbol);
  // The part now points into its own item, so an item must keep its address. The buffer's list
  // holds items by pointer, so growing it does not move them.
  if (part.modelLink && CopyLibraryLink(&item.modelLink, *part.modelLink)) item.part.modelLink = &item.modelLink;
}

void TakeJunction(PasteItem& item, const JunctionRecord& dot) {
  item.kind = kItemJunction;
  CopyJunction(&item.junction, &dot);
  // A next pointer left in the copy could lead to page records that are freed while the buffer
  // lives on. The Take functions below cut it for the same reason.
  item.junction.next = nullptr;
}

void TakeWire(PasteItem& item, const WireRecord& wire) {
  item.kind = kItemWire;
  CopyWire(&item.wire, &wire);
  item.wire.next = nullptr;
}

void TakeLabel(PasteItem& item, const NodeLabelRecord& label) {
  item.kind = kItemLabel;
  CopyNodeLabel(&item.label, &label);
  item.label.next = nullptr;
}

void TakeText(PasteItem& item, const TextRecord& text) {
  item.kind = kItemText;
  CopyTextObject(&item.text, &text);
  item.text.next = nullptr;
}

void TakeGraphic(PasteItem& item, const GraphicRecord& graphic) {
  item.kind = kItemGraphic;
  CopyGraphic(&item.graphic, graphic);
  item.graphic.next = nullptr;
}

// The single selected object into the single record, in the order part,
// junction, wire, label, text, graphic: the mode, or 0 for none.
int TakeSingle() {
  PasteBuffer& b = Buffer();
  PasteItem& s = b.single;
  s.Clear();
  if (PartRecord* part = Doc().gSelectedPart) {
    TakePart(s, *part);
    ClearPartPinNodes(&s.part);
  } else if (JunctionRecord* dot = Doc().gSelectedJunction) {
    TakeJunction(s, *dot);
  } else if (WireRecord* wire = Doc().gSelectedWire) {
    TakeWire(s, *wire);
  } else if (NodeLabelRecord* label = Doc().gSelectedLabel) {
    TakeLabel(s, *label);
  } else if (TextRecord* text = Doc().gSelectedText) {
    TakeText(s, *text);
  } else if (GraphicRecord* graphic = Doc().gSelectedGraphic) {
    TakeGraphic(s, *graphic);
  } else {
    return 0;
  }
  // The single modes number their objects as the items do, but a graphic.
  b.mode = s.kind == kItemGraphic ? kPasteGraphic : s.kind;
  // PasteBufferCommand compares this with the scale of the schematic it pastes into and refuses
  // when they differ, so objects taken at x2 are not placed at x1.
  b.scale = Doc().gSymbolScale;
  return b.mode;
}

// The matches are collected before the caller acts on them, so it can delete each record without
// losing its way through the list. The walk stops at count or at a null link, whichever comes
// first.
template <typename Record>
std::vector<Record*> SelectedOf(Record* head, int count) {
  std::vector<Record*> out;
  for (int i = 0; head && i < count; ++i, head = head->next)
    if (head->selected) out.push_back(head);
  return out;
}

// A null circuit stands for no restriction and matches every record.
template <typename Record>
bool OwnedBy(const Record* r, const SubcktRecord* circuit) {
  return !circuit || r->owner == circuit;
}

// Every selected object of the page (of circuit only, when one is given) as
// items, in the order parts, junctions, wires, labels, texts and, when
// asked for, graphics.
void CaptureSelectedObjects(const SubcktRecord* circuit, bool graphics) {
  PasteBuffer& b = Buffer();
  for (PartRecord* p : SelectedOf(Doc().gPartListHead, Doc().gPartCount))
    if (OwnedBy(p, circuit)) {
      PasteItem& item = AppendPasteItem(b);
      TakePart(item, *p);
      item.part.selected = p->selected;
    }
  for (JunctionRecord* d : SelectedOf(Doc().gJunctionListHead, Doc().gJunctionCount))
    if (OwnedBy(d, circuit)) TakeJunction(AppendPasteItem(b), *d);
  for (WireRecord* w : SelectedOf(Doc().gWireListHead, Doc().gWireCount))
    if (OwnedBy(w, circuit)) TakeWire(AppendPasteItem(b), *w);
  for (NodeLabelRecord* l : SelectedOf(Doc().gLabelListHead, Doc().gLabelCount))
    if (OwnedBy(l, circuit)) TakeLabel(AppendPasteItem(b), *l);
  for (TextRecord* t : SelectedOf(Doc().gTextListHead, Doc().gTextCount))
    if (OwnedBy(t, circuit)) TakeText(AppendPasteItem(b), *t);
  // Graphics are not tested for an owner, so a caller that goes through several circuits may ask
  // for them only once, or each would be buffered repeatedly.
  if (graphics)
    for (GraphicRecord* g : SelectedOf(Doc().gGraphicListHead, Doc().gGraphicCount))
      TakeGraphic(AppendPasteItem(b), *g);
}

// Drops the half of an odd sum before snapping: 10 and 21 give 15.5, then 15. Paste shifts objects
// by the difference of two snapped points, so they keep their place relative to the grid.
SchPoint SnappedCentre(int x1, int y1, int x2, int y2) {
  int x = static_cast<int>((x1 + x2) * 0.5);
  int y = static_cast<int>((y1 + y2) * 0.5);
  SnapToGrid(&x, &y);
  return {x, y};
}

// Every selected object off the page; the number deleted.
int DeleteCapturedObjects() {
  int n = 0;
  for (PartRecord* p : SelectedOf(Doc().gPartListHead, Doc().gPartCount)) DeletePartUpdateCircuit(p), ++n;
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  RecountReferences();
  for (WireRecord* w : SelectedOf(Doc().gWireListHead, Doc().gWireCount)) DeleteWireUpdateCircuit(w), ++n;
  for (JunctionRecord* d : SelectedOf(Doc().gJunctionListHead, Doc().gJunctionCount))
    DeleteJunctionUpdateCircuit(d), ++n;
  for (NodeLabelRecord* l : SelectedOf(Doc().gLabelListHead, Doc().gLabelCount)) DeleteNodeLabelRefs(l), ++n;
  for (TextRecord* t : SelectedOf(Doc().gTextListHead, Doc().gTextCount)) DeleteTextObjectCmd(t), ++n;
  for (GraphicRecord* g : SelectedOf(Doc().gGraphicListHead, Doc().gGraphicCount)) DeleteGraphic(g), ++n;
  // The records these pointers named may have just been deleted, so all six are dropped before
  // anything else runs.
  Doc().gSelectedPart = nullptr;
  Doc().gSelectedWire = nullptr;
  Doc().gSelectedJunction = nullptr;
  Doc().gSelectedLabel = nullptr;
  Doc().gSelectedText = nullptr;
  Doc().gSelectedGraphic = nullptr;
  if (Session().gAutoJunctionMode) RemoveSurplusJunctions();
  View().gSelectedCount = 0;
  // CutSelection takes this count as its result, so 0 is reported as nothing selected.
  return n;
}

void Repaint() {
  CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

}  // namespace

void InitPasteBuffer() { ClearPasteBuffer(Buffer()); }

void ClearPasteBufferPartLinks() { DropPasteBufferSymbolLinks(Buffer()); }

int PasteBufferHoldsAnything() { return PasteBufferHolds(Buffer()) ? 1 : 0; }

int CaptureSingleObject() {
  // Takes the copy while the object is still selected; the unselect call that fits its kind
  // follows.
  const int mode = TakeSingle();
  if (mode == 0) return 0;
  switch (mode) {
    case kPastePart: UnselectPart(); break;
    case kPasteJunction: UnselectJunction(); break;
    case kPasteWire: UnselectWire(); break;
    case kPasteLabel: UnselectNodeLabel(); break;
    case kPasteText: UnselectTextObject(); break;
    default: DeselectSingle(); break;
  }
  return 1;
}

int CutSingleObject() {
  const int mode = TakeSingle();
  if (mode == 0) return 0;
  switch (mode) {
    case kPastePart: {
      PartRecord* part = Doc().gSelectedPart;
      // The pointer is cleared before the delete, so that nothing called from there can find a
      // selected record that is being freed. The other cases keep the same order.
      Doc().gSelectedPart = nullptr;
      DeletePartUpdateCircuit(part);
      if (Session().gAutoJunctionMode) RemoveSurplusJunctions();
      break;
    }
    case kPasteJunction: {
      JunctionRecord* dot = Doc().gSelectedJunction;
      Doc().gSelectedJunction = nullptr;
      DeleteJunctionUpdateCircuit(dot);
      // A junction alone is not worth pasting: the buffer stays empty.
      Buffer().single.Clear();
      // This mode with an empty list means an empty buffer. The function still answers 1, because
      // the page has changed and CutSelection must mark it modified.
      Buffer().mode = kPasteObjects;
      break;
    }
    case kPasteWire: {
      WireRecord* wire = Doc().gSelectedWire;
      Doc().gSelectedWire = nullptr;
      DeleteWireUpdateCircuit(wire);
      if (Session().gAutoJunctionMode) RemoveSurplusJunctions();
      break;
    }
    case kPasteLabel: {
      NodeLabelRecord* label = Doc().gSelectedLabel;
      Doc().gSelectedLabel = nullptr;
      DeleteNodeLabelRefs(label);
      break;
    }
    case kPasteText: {
      TextRecord* text = Doc().gSelectedText;
      Doc().gSelectedText = nullptr;
      DeleteTextObjectCmd(text);
      break;
    }
    default: {
      GraphicRecord* graphic = Doc().gSelectedGraphic;
      Doc().gSelectedGraphic = nullptr;
      DeleteGraphic(graphic);
      break;
    }
  }
  View().gSelectedCount = 0;
  return 1;
}

// Appends items and leaves the buffer's mode alone, so the caller must empty the buffer first or
// old contents would be pasted along.
int CaptureSelection() {
  if (View().gSelectedCount == 0) return 0;
  PasteBuffer& b = Buffer();
  b.scale = Doc().gSymbolScale;
  const int mode = View().gSelectMode;
  if (mode == kSelectSubckt) {
    SubcktRecord* circuit = Doc().gCurrentCircuit;
    // The head of the list is the top-level circuit, which cannot be taken as a subcircuit.
    if (!circuit || circuit == Doc().gSubcktListHead) {
      InfoBox("No SUBCKT selected");
      return 0;
    }
    CopyBlockForPaste(&b.block, *circuit);
    b.blockHeld = 1;
    b.centre = SnappedCentre(circuit->areaX1, circuit->areaY1, circuit->areaX2, circuit->areaY2);
  } else {
    // Has to run first, as it brings the placement box read below up to date with the selection.
    ComputeSelectionBox();
    const PlacementBox& box = View().gPlacementBox;
    b.centre = SnappedCentre(box.x1, box.y1, box.x2, box.y2);
  }
  if (mode != kSelectAll) {
    CaptureSelectedObjects(nullptr, true);
    return 1;
  }
  SubcktRecord* top = Doc().gSubcktListHead;
  CaptureSelectedObjects(top, true);
  SubcktRecord* s = top ? top->next : nullptr;
  // Starts at 1 because the count includes the top circuit. The order matters to DropItem's
  // caller, which gives items to the last block met: with blocks A and B the list reads top
  // objects, A, objects of A, B, objects of B.
  for (int i = 1; s && i < Doc().gSubcktCount; ++i, s = s->next) {
    PasteItem& item = AppendPasteItem(b);
    item.kind = kItemBlock;
    CopyBlockForPaste(&item.block, *s);
    CaptureSelectedObjects(s, false);
  }
  return 1;
}

void CopySelection(void*) {
  ClearPasteBuffer(Buffer());
  const int mode = View().gSelectMode;
  int captured = 0;
  if (mode == kSelectObject)
    captured = CaptureSingleObject();
  else if (mode >= kSelectGroup && mode <= kSelectNodeNet)
    captured = CaptureSelection();
  if (!captured) {
    InfoBox("Nothing selected");
    ClearSelection();
    Repaint();
    return;
  }
  WritePrivateClipboard();
  // Only after the capture, which takes the current circuit as the block to copy.
  if (mode == kSelectSubckt) Doc().gCurrentCircuit = Doc().gSubcktListHead;
  // A single object was already unselected by CaptureSingleObject.
  if (mode != kSelectObject) {
    ClearSelection();
    Repaint();
  }
}

void CutSelection(void*) {
  ClearPasteBuffer(Buffer());
  // Taken before the page is touched, so it holds the objects about to be cut.
  UndoSnapshot();
  const int mode = View().gSelectMode;
  int result = 0;
  if (mode == kSelectObject) {
    result = CutSingleObject();
  } else if (mode == kSelectAll) {
    if (CaptureSelection()) {
      // Cutting everything frees the page as a whole instead of object by object, then gives it a
      // new top-level circuit.
      FreeAllPageObjects();
      NewTopLevelCircuit();
      result = 1;
    }
  } else if (mode >= kSelectGroup && mode <= kSelectNodeNet) {
    if (CaptureSelection()) {
      result = DeleteCapturedObjects();
      if (mode == kSelectSubckt) {
        // The block's record goes after its objects, and the current circuit moves to the top at
        // once so that it does not name a deleted record.
        DeleteSubckt(Doc().gCurrentCircuit);
        Doc().gCurrentCircuit = Doc().gSubcktListHead;
      }
      if (mode == kSelectArea) View().gPlacementBox.state = 0;
    }
  }
  if (result) {
    // Follows the switch above, so after a subcircuit cut it is the top circuit that is marked.
    if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
    Doc().gNodesDirty = 1;
    MarkModified();
  } else {
    InfoBox("Nothing selected");
  }
  ClearSelection();
  Repaint();
}
