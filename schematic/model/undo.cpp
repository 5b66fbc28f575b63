/*
 * Keeps one undo record for the current page and takes the last change back from it. A record is
 * either a full copy of the page's object lists or a mark at the end of one list; gUndoState says
 * which, and UndoCommand chooses the way back by it. A snapshot replaces the links between objects
 * by positions, since the live objects may be gone when it is used. Restoring sets the live lists
 * aside, rebuilds them from the copies, links the new objects through tables indexed by those
 * positions, and then frees the old lists or, on failure, puts them back. Each new record first
 * clears the one before it.
 */
#include "schematic/model/undo.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "common/memory.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"

namespace {

// Zero when either the symbol or the pin array is absent, so loops over pinNodes need no check of
// their own.
int PinCount(const PartRecord& part) { return part.symbol && part.pinNodes ? part.symbol->pinCount : 0; }

template <typename Record>
bool InList(const Record* wanted, Record* head, int count) {
  // The wanted pointer is compared but never read, so a mark whose object has since been deleted
  // can be tested. A null pointer is never found.
  const Record* r = head;
  for (int i = 0; r && i < count; ++i, r = r->next)
    if (r == wanted) return true;
  return false;
}

// ---- Copies that lost part of their data ----

// The list copies report a failed record but not a text or array inside one
// that could not be copied; a copy that lost any is as bad as a lost record.
bool SameData(const void* copy, const void* source) { return (copy != nullptr) == (source != nullptr); }

// Works in both directions: taking a snapshot compares the copy with the live part, restoring
// compares the live part with the copy. Only the presence of texts and arrays is compared, not
// their content.
bool PartComplete(const PartRecord& copy, const PartRecord& source) {
  for (int i = 0; i < 4; ++i)
    if (!SameData(copy.paramLines[i], source.paramLines[i])) return false;
  // A source whose symbol has no pins may lack the array in its copy without counting as a loss.
  if (source.pinNodes && source.symbol && source.symbol->pinCount > 0 && !copy.pinNodes) return false;
  if (source.attributes && source.attributeCount > 0) {
    // The count is checked before the loop, which indexes both arrays by the source's count.
    if (!copy.attributes || copy.attributeCount != source.attributeCount) return false;
    for (int i = 0; i < source.attributeCount; ++i)
      if (!SameData(copy.attributes[i].text, source.attributes[i].text)) return false;
  }
  return SameData(copy.netlistTemplate, source.netlistTemplate) &&
         SameData(copy.secondTemplate, source.secondTemplate);
}

bool CircuitComplete(const SubcktRecord& copy, const SubcktRecord& source, bool settingsMoved) {
  if (!SameData(copy.description, source.description)) return false;
  if (source.params && source.paramCount > 0) {
    if (!copy.params || copy.paramCount != source.paramCount) return false;
    for (int i = 0; i < source.paramCount; ++i)
      if (!SameData(copy.params[i].description, source.params[i].description)) return false;
  }
  // Settings that were moved rather than copied are present in the new record and gone from the
  // source, so after a restore a difference here is no loss.
  return settingsMoved || SameData(copy.symbolSettings, source.symbolSettings);
}

bool TextComplete(const TextRecord& copy, const TextRecord& source) { return SameData(copy.boxLines, source.boxLines); }

// ---- Taking the snapshot ----

bool SnapshotComplete() {
  // Slot 0 is the top-level circuit, which a restore keeps in place. The comparison therefore
  // starts at slot 1 and at the second live record, and the two advance together.
  const SubcktRecord* r = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (int i = 1; r && i < Doc().gSnapshot.circuitCount; ++i, r = r->next)
    if (!CircuitComplete(Doc().gSnapshot.circuits[i], *r, false)) return false;
  const PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gSnapshot.partCount; ++i, p = p->next)
    if (!PartComplete(Doc().gSnapshot.parts[i], *p)) return false;
  const TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gSnapshot.textCount; ++i, t = t->next)
    if (!TextComplete(Doc().gSnapshot.texts[i], *t)) return false;
  return true;
}

// Turns the links of the copies into positions.
void IndexSnapshotLinks() {
  // The copies still carry the addresses of live records at this point, so these maps go from live
  // address to list position. They must be built before the edit changes the lists.
  std::unordered_map<const SubcktRecord*, int> circuitAt;
  const SubcktRecord* r = Doc().gSubcktListHead;
  for (int i = 0; r && i < Doc().gSubcktCount; ++i, r = r->next)
    circuitAt.emplace(r, i < Doc().gSnapshot.circuitCount ? i : 0);
  // An owner that is null or not in the list counts as the top level, position 0.
  auto ownerIndex = [&](const SubcktRecord* owner) {
    auto it = circuitAt.find(owner);
    return it == circuitAt.end() ? 0 : it->second;
  };
  std::unordered_map<const NodeLabelRecord*, int> labelAt;
  const NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gSnapshot.labelCount; ++i, l = l->next) labelAt.emplace(l, i);
  // Positions are stored plus one so that 0 can mean no label: the label at position 2 is stored
  // as 3, and LinkRestoredObjects turns 3 back into labelTable[2].
  auto labelLink = [&](const NodeLabelRecord* label) {
    auto it = labelAt.find(label);
    return label && it != labelAt.end() ? it->second + 1 : 0;
  };

  UndoRecord& s = Doc().gSnapshot;
  // One entry is pushed for each copy, in array order, so entry i of an owner vector belongs to
  // copy i. The pointer is cleared once its position is stored.
  for (int i = 0; i < s.labelCount; ++i) {
    s.labelOwners.push_back(ownerIndex(s.labels[i].owner));
    s.labels[i].owner = nullptr;
  }
  for (int i = 0; i < s.partCount; ++i) {
    PartRecord& part = s.parts[i];
    s.partOwners.push_back(ownerIndex(part.owner));
    part.owner = nullptr;
    // The pins of all parts share one vector. With parts of 2 and 3 pins, pinStart becomes 0, 2
    // and pinLabels gets 5 entries; the last pin of the second part is at 2 + 2 = 4.
    s.pinStart.push_back(static_cast<int>(s.pinLabels.size()));
    for (int n = 0; n < PinCount(part); ++n) {
      s.pinLabels.push_back(labelLink(part.pinNodes[n].label));
      part.pinNodes[n].label = nullptr;
    }
  }
  for (int i = 0; i < s.wireCount; ++i) {
    s.wireOwners.push_back(ownerIndex(s.wires[i].owner));
    s.wireLabels.push_back(labelLink(s.wires[i].label));
    s.wires[i].owner = nullptr;
    s.wires[i].label = nullptr;
  }
  for (int i = 0; i < s.junctionCount; ++i) {
    s.junctionOwners.push_back(ownerIndex(s.junctions[i].owner));
    s.junctions[i].owner = nullptr;
  }
  for (int i = 0; i < s.textCount; ++i) {
    s.textOwners.push_back(ownerIndex(s.texts[i].owner));
    s.texts[i].owner = nullptr;
  }
}

// ---- Rebuilding the page ----

// The live lists while the snapshot's copies are put in their place.
struct SetAside {
  // While a rebuild runs, these are the only pointers to the page's former objects, so each
  // SetAside has to end in either PutBack or FreeSetAside. Head, tail and count of a list always
  // travel together.
  PartRecord* partHead;
  PartRecord* partTail;
  int partCount;
  NodeLabelRecord* labelHead;
  NodeLabelRecord* labelTail;
  int labelCount;
  WireRecord* wireHead;
  WireRecord* wireTail;
  int wireCount;
  JunctionRecord* junctionHead;
  JunctionRecord* junctionTail;
  int junctionCount;
  TextRecord* textHead;
  TextRecord* textTail;
  int textCount;
  GraphicRecord* graphicHead;
  GraphicRecord* graphicTail;
  int graphicCount;
  // The subcircuit records after the top-level circuit.
  SubcktRecord* circuitHead;
  SubcktRecord* circuitTail;
  int circuitCount;
  SubcktRecord* current;
  int topRebuildNodes;
  PageEntry entryCircuits;  // the page slot's circuit fields
  PartRecord* selectedPart;
  WireRecord* selectedWire;
  JunctionRecord* selectedJunction;
  NodeLabelRecord* selectedLabel;
  TextRecord* selectedText;
};

// Leaves the document with empty lists and only the top-level circuit, so that whatever the lists
// hold afterwards was made by the rebuild. Nothing is freed here.
SetAside TakeLiveLists() {
  // Zeroed first, because the circuit fields below stay unset when there is no valid page or no
  // circuit after the top level.
  SetAside a{};
  a.partHead = Doc().gPartListHead;
  a.partTail = Doc().gPartListTail;
  a.partCount = Doc().gPartCount;
  a.labelHead = Doc().gLabelListHead;
  a.labelTail = Doc().gLabelListTail;
  a.labelCount = Doc().gLabelCount;
  a.wireHead = Doc().gWireListHead;
  a.wireTail = Doc().gWireListTail;
  a.wireCount = Doc().gWireCount;
  a.junctionHead = Doc().gJunctionListHead;
  a.junctionTail = Doc().gJunctionListTail;
  a.junctionCount = Doc().gJunctionCount;
  a.textHead = Doc().gTextListHead;
  a.textTail = Doc().gTextListTail;
  a.textCount = Doc().gTextCount;
  a.graphicHead = Doc().gGraphicListHead;
  a.graphicTail = Doc().gGraphicListTail;
  a.graphicCount = Doc().gGraphicCount;
  a.current = Doc().gCurrentCircuit;
  a.selectedPart = Doc().gSelectedPart;
  a.selectedWire = Doc().gSelectedWire;
  a.selectedJunction = Doc().gSelectedJunction;
  a.selectedLabel = Doc().gSelectedLabel;
  a.selectedText = Doc().gSelectedText;
  if (Doc().gCurrentPage >= 0 && Doc().gCurrentPage < kMaxPages) {
    // Only the circuit fields of the page slot are kept, for PutBack to write back if the rebuild
    // fails.
    const PageEntry& e = Doc().gPageTable[Doc().gCurrentPage];
    a.entryCircuits.circuitHead = e.circuitHead;
    a.entryCircuits.circuitTail = e.circuitTail;
    a.entryCircuits.circuitCount = e.circuitCount;
  }
  SubcktRecord* top = Doc().gSubcktListHead;
  if (top) {
    a.topRebuildNodes = top->rebuildNodes;
    if (Doc().gSubcktCount > 1) {
      a.circuitHead = top->next;
      a.circuitTail = Doc().gSubcktListTail;
      a.circuitCount = Doc().gSubcktCount - 1;
    }
    // The top-level record stays in the document and is cut off from the circuits behind it. With
    // 3 circuits, 2 are set aside and the list is left with a count of 1.
    top->next = nullptr;
    Doc().gSubcktListTail = top;
    Doc().gSubcktCount = 1;
  }
  Doc().gPartListHead = Doc().gPartListTail = nullptr;
  Doc().gPartCount = 0;
  Doc().gLabelListHead = Doc().gLabelListTail = nullptr;
  Doc().gLabelCount = 0;
  Doc().gWireListHead = Doc().gWireListTail = nullptr;
  Doc().gWireCount = 0;
  Doc().gJunctionListHead = Doc().gJunctionListTail = nullptr;
  Doc().gJunctionCount = 0;
  Doc().gTextListHead = Doc().gTextListTail = nullptr;
  Doc().gTextCount = 0;
  Doc().gGraphicListHead = Doc().gGraphicListTail = nullptr;
  Doc().gGraphicCount = 0;
  // The selection points into the lists just set aside, so it may not stay while they can be
  // freed.
  Doc().gSelectedPart = nullptr;
  Doc().gSelectedWire = nullptr;
  Doc().gSelectedJunction = nullptr;
  Doc().gSelectedLabel = nullptr;
  Doc().gSelectedText = nullptr;
  return a;
}

// Frees what a failed rebuild had made: the lists hold nothing else now.
void FreePartlyRestored() {
  // Must run before PutBack: these calls work on the document's own lists, and would free the
  // user's objects once those are back.
  FreeTextList();
  FreeJunctionList();
  FreeWireList();
  FreeNodeLabelList();
  FreePartList();
  FreeGraphicsList();
  SubcktRecord* top = Doc().gSubcktListHead;
  if (top) {
    // The top-level circuit is not part of the chain being freed, so the count passed is one less
    // than the list's.
    int extra = Doc().gSubcktCount - 1;
    FreeSubcktChain(top->next, &extra);
    top->next = nullptr;
    Doc().gSubcktListTail = top;
    Doc().gSubcktCount = 1;
  }
}

// Expects the lists to be empty again, because it overwrites their heads without freeing anything.
// Together with TakeLiveLists it must cover the same fields, or a failed undo would leave the page
// changed.
void PutBack(const SetAside& a) {
  Doc().gPartListHead = a.partHead;
  Doc().gPartListTail = a.partTail;
  Doc().gPartCount = a.partCount;
  Doc().gLabelListHead = a.labelHead;
  Doc().gLabelListTail = a.labelTail;
  Doc().gLabelCount = a.labelCount;
  Doc().gWireListHead = a.wireHead;
  Doc().gWireListTail = a.wireTail;
  Doc().gWireCount = a.wireCount;
  Doc().gJunctionListHead = a.junctionHead;
  Doc().gJunctionListTail = a.junctionTail;
  Doc().gJunctionCount = a.junctionCount;
  Doc().gTextListHead = a.textHead;
  Doc().gTextListTail = a.textTail;
  Doc().gTextCount = a.textCount;
  Doc().gGraphicListHead = a.graphicHead;
  Doc().gGraphicListTail = a.graphicTail;
  Doc().gGraphicCount = a.graphicCount;
  if (SubcktRecord* top = Doc().gSubcktListHead) {
    top->rebuildNodes = a.topRebuildNodes;
    // With no circuits set aside there is nothing to join on: the list already ends at the
    // top-level record.
    if (a.circuitCount > 0) {
      top->next = a.circuitHead;
      Doc().gSubcktListTail = a.circuitTail;
      Doc().gSubcktCount = 1 + a.circuitCount;
    }
  }
  if (Doc().gCurrentPage >= 0 && Doc().gCurrentPage < kMaxPages) {
    PageEntry& e = Doc().gPageTable[Doc().gCurrentPage];
    e.circuitHead = a.entryCircuits.circuitHead;
    e.circuitTail = a.entryCircuits.circuitTail;
    e.circuitCount = a.entryCircuits.circuitCount;
  }
  Doc().gCurrentCircuit = a.current;
  Doc().gSelectedPart = a.selectedPart;
  Doc().gSelectedWire = a.selectedWire;
  Doc().gSelectedJunction = a.selectedJunction;
  Doc().gSelectedLabel = a.selectedLabel;
  Doc().gSelectedText = a.selectedText;
}

// Frees by the heads held in the SetAside, not through the document's lists, which hold the
// restored page by now. The top-level circuit is not among the records freed.
void FreeSetAside(SetAside* a) {
  FreePartChain(a->partHead, &a->partCount);
  FreeNodeLabelChain(a->labelHead, &a->labelCount);
  FreeWireChain(a->wireHead, &a->wireCount);
  FreeJunctionChain(a->junctionHead, &a->junctionCount);
  FreeTextChain(a->textHead, &a->textCount);
  FreeGraphicsChain(a->graphicHead, &a->graphicCount);
  FreeSubcktChain(a->circuitHead, &a->circuitCount);
}

bool RestoredPartsComplete() {
  // Restored parts stand in the same order as their copies, so the walk pairs them by position.
  // The live part is the copy here and the snapshot is the source.
  const PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gSnapshot.partCount; ++i, p = p->next)
    if (!PartComplete(*p, Doc().gSnapshot.parts[i])) return false;
  return true;
}

bool RestoredTextsComplete() {
  const TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gSnapshot.textCount; ++i, t = t->next)
    if (!TextComplete(*t, Doc().gSnapshot.texts[i])) return false;
  return true;
}

bool RestoredCircuitsComplete() {
  const SubcktRecord* r = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (int i = 1; r && i < Doc().gSnapshot.circuitCount; ++i, r = r->next)
    if (!CircuitComplete(*r, Doc().gSnapshot.circuits[i], true)) return false;
  return true;
}

// Every list of the page rebuilt from the copies, in the order that fills the
// label and circuit tables before anything needs them.
bool RestoreAll(NodeLabelRecord** labelTable, SubcktRecord** circuitTable) {
  UndoRecord& s = Doc().gSnapshot;
  // The chain stops at the first failure, leaving some lists filled and others empty; the caller
  // clears them with FreePartlyRestored. Each completeness check directly follows the restore it
  // judges.
  return RestoreTextList(s.texts, s.textCount) && RestoredTextsComplete() &&
         RestoreJunctionList(s.junctions, s.junctionCount) && RestoreWireList(s.wires, s.wireCount) &&
         RestoreNodeLabelList(s.labels, s.labelCount, labelTable) && RestorePartList(s.parts, s.partCount) &&
         RestoredPartsComplete() && RestoreSubcktList(s.circuits, s.circuitCount, circuitTable) &&
         RestoredCircuitsComplete() && AppendGraphicsFromArray(s.graphics, s.graphicCount);
}

// Turns the stored positions back into pointers to the restored records. It needs both tables
// filled and every list rebuilt, so it runs only after RestoreAll has succeeded.
void LinkRestoredObjects(NodeLabelRecord** labelTable, SubcktRecord** circuitTable) {
  const UndoRecord& s = Doc().gSnapshot;
  // At least 1, matching the table the caller allocates, so that entry 0 can be used even when no
  // circuit was copied.
  int circuits = std::max(s.circuitCount, 1);
  auto owner = [&](const std::vector<int>& owners, int i) {
    int v = i < static_cast<int>(owners.size()) ? owners[i] : 0;
    // A position outside the table falls back to the top level: with 2 circuits, 1 gives the
    // second and 5 gives entry 0.
    return circuitTable[v >= 0 && v < circuits ? v : 0];
  };
  auto label = [&](int v) -> NodeLabelRecord* {
    return v > 0 && v - 1 < s.labelCount ? labelTable[v - 1] : nullptr;
  };
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) p->owner = owner(s.partOwners, i);
  NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next) l->owner = owner(s.labelOwners, i);
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) w->owner = owner(s.wireOwners, i);
  JunctionRecord* d = Doc().gJunctionListHead;
  for (int i = 0; d && i < Doc().gJunctionCount; ++i, d = d->next) d->owner = owner(s.junctionOwners, i);
  TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gTextCount; ++i, t = t->next) t->owner = owner(s.textOwners, i);

  // The circuit being edited was set aside with the others, so the current pointer has to move to
  // its restored counterpart, or to the top level if the slot has none.
  Doc().gCurrentCircuit = s.currentSlot < s.circuitCount ? circuitTable[s.currentSlot] : Doc().gSubcktListHead;

  w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    w->label = i < static_cast<int>(s.wireLabels.size()) ? label(s.wireLabels[i]) : nullptr;
  p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    if (i >= static_cast<int>(s.pinStart.size())) break;
    int start = s.pinStart[i];
    for (int n = 0; n < PinCount(*p); ++n) {
      // Part i's pins follow each other from pinStart[i], so pin n is read at that start plus n;
      // an entry past the end gives no label.
      int at = start + n;
      p->pinNodes[n].label = at < static_cast<int>(s.pinLabels.size()) ? label(s.pinLabels[at]) : nullptr;
    }
  }
  // The top-level circuit stays, but the pin parts its pin list named are
  // gone: the list is collected again when it is next needed.
  if (SubcktRecord* top = Doc().gSubcktListHead) {
    MemFree(top->pins);
    top->pins = nullptr;
    top->pinCount = 0;
  }
}

// ---- Insertion marks ----

int UndoPartMark() {
  auto* part = static_cast<const PartRecord*>(Doc().gMark);
  // A mark that is null or whose part has left the list undoes nothing, and the command then does
  // not mark the document modified.
  if (!InList(part, Doc().gPartListHead, Doc().gPartCount)) return 0;
  DeletePart(const_cast<PartRecord*>(part));
  RecountReferences();
  return 1;
}

int UndoWireMark() {
  // The mark is the last wire from before the stroke, not one of the stroke's own. With wires A
  // and B present and C and D drawn, the mark is B and the wires removed are C and D.
  auto* mark = static_cast<const WireRecord*>(Doc().gMark);
  // A null mark means the list was empty when the stroke began, so every wire in it belongs to the
  // stroke.
  WireRecord* first = Doc().gWireListHead;
  if (mark) {
    // A later edit may have merged the marked wire away; then nothing tells
    // which wires the stroke made, and none is removed.
    if (!InList(mark, Doc().gWireListHead, Doc().gWireCount)) {
      ErrorBox(0, "Cannot complete undo");
      return 0;
    }
    first = mark->next;
  }
  // The wires are collected before the first deletion, so the walk never reads the next pointer of
  // a deleted wire.
  std::vector<WireRecord*> stroke;
  for (WireRecord* w = first; w && static_cast<int>(stroke.size()) < Doc().gWireCount; w = w->next) stroke.push_back(w);
  for (WireRecord* w : stroke) DeleteWire(w);
  return stroke.empty() ? 0 : 1;
}

int UndoLabelMark() {
  auto* label = static_cast<const NodeLabelRecord*>(Doc().gMark);
  if (!InList(label, Doc().gLabelListHead, Doc().gLabelCount)) return 0;
  // References to the label are replaced by null first, so that no object still names it once it
  // is deleted.
  ReplaceNodeLabelRefs(label, nullptr);
  return DeleteNodeLabel(const_cast<NodeLabelRecord*>(label));
}

}  // namespace

void ResetUndoState(SchematicDocument& doc) {
  doc.gUndoState = kUndoEmpty;
  doc.gSnapshot = UndoRecord{};
  doc.gMark = nullptr;
}
void ResetUndoState() { ResetUndoState(Doc()); }

void UndoClear(SchematicDocument& doc) {
  // A failed snapshot can still own the copies that succeeded, so it is freed as well. Marks own
  // nothing: they point at objects in the live lists.
  if (doc.gUndoState == kUndoSnapshotHeld || doc.gUndoState == kUndoSnapshotFailed) {
    UndoRecord& s = doc.gSnapshot;
    FreeSubcktSnapshot(s.circuits, s.circuitCount);
    FreeNodeLabelArray(s.labels);
    FreePartArray(s.parts, s.partCount);
    FreeWireArray(s.wires);
    FreeJunctionArray(s.junctions);
    FreeTextArray(s.texts, s.textCount);
    FreeGraphicsArray(s.graphics, s.graphicCount);
  }
  ResetUndoState(doc);
}
void UndoClear() { UndoClear(Doc()); }

void UndoDropForUnrecordedEdit() { UndoClear(); }

void UndoSnapshot() {
  UndoClear();
  UndoRecord& s = Doc().gSnapshot;
  s.circuits = SnapshotSubcktList(&s.circuitCount, &s.currentSlot);
  s.labels = SnapshotNodeLabelList(&s.labelCount);
  s.parts = SnapshotPartList(&s.partCount);
  s.wires = SnapshotWireList(&s.wireCount);
  s.junctions = SnapshotJunctionList(&s.junctionCount);
  s.texts = SnapshotTextList(&s.textCount);
  s.graphics = CopyGraphicsToArray(&s.graphicCount);
  // The arrays are freed by count: a failed one holds nothing.
  int* counts[] = {&s.circuitCount, &s.labelCount, &s.partCount,  &s.wireCount,
                   &s.junctionCount, &s.textCount, &s.graphicCount};
  // A negative count reports a failed copy. It is set to 0 because UndoClear later passes the
  // counts to the functions that free the arrays.
  bool failed = false;
  for (int* count : counts) {
    if (*count < 0) {
      *count = 0;
      failed = true;
    }
  }
  if (failed || !SnapshotComplete()) {
    // The failed state is kept instead of an empty record, so that UndoCommand can tell the user
    // why nothing can be undone.
    Doc().gUndoState = kUndoSnapshotFailed;
    return;
  }
  IndexSnapshotLinks();
  Doc().gUndoState = kUndoSnapshotHeld;
}

void UndoMarkInsert(int kind) {
  // An unknown kind therefore leaves the record empty.
  UndoClear();
  switch (kind) {
    case kMarkPart:
      Doc().gMark = Doc().gPartListTail;
      Doc().gUndoState = kUndoPartMark;
      break;
    case kMarkWire:
      // Null when the page has no wires yet; UndoWireMark takes that as the start of the list.
      Doc().gMark = Doc().gWireListTail;
      Doc().gUndoState = kUndoWireMark;
      break;
    case kMarkJunction:
      Doc().gMark = Doc().gJunctionListTail;
      Doc().gUndoState = kUndoJunctionMark;
      break;
    case kMarkLabel:
      Doc().gMark = Doc().gLabelListTail;
      Doc().gUndoState = kUndoLabelMark;
      break;
    case kMarkText:
      Doc().gMark = Doc().gTextListTail;
      Doc().gUndoState = kUndoTextMark;
      break;
    case kMarkGraphic:
      Doc().gMark = Doc().gGraphicListTail;
      Doc().gUndoState = kUndoGraphicMark;
      break;
    default: break;
  }
}

int UndoRestoreSnapshot() {
  UndoRecord& s = Doc().gSnapshot;
  // One slot at least, so that position 0 exists for objects without a known owner.
  std::size_t circuitSlots = static_cast<std::size_t>(std::max(s.circuitCount, 1));
  std::size_t labelSlots = static_cast<std::size_t>(std::max(s.labelCount, 1));
  // Both tables are allocated before the live lists are touched, so running out of memory here
  // needs nothing put back.
  auto** circuitTable = static_cast<SubcktRecord**>(qv::AllocateBlock(circuitSlots * sizeof(SubcktRecord*)));
  if (!circuitTable) {
    ErrorBox(0, "Undo error - cannot allocate SUBCKT ptrs.");
    return 0;
  }
  auto** labelTable = static_cast<NodeLabelRecord**>(qv::AllocateBlock(labelSlots * sizeof(NodeLabelRecord*)));
  if (!labelTable) {
    qv::FreeBlock(circuitTable);
    ErrorBox(0, "Undo error - cannot allocate label ptrs.");
    return 0;
  }
  // Any circuit slot the restore does not fill stands for the top-level circuit, and any unfilled
  // label slot for no label.
  std::fill(circuitTable, circuitTable + circuitSlots, Doc().gSubcktListHead);
  std::fill(labelTable, labelTable + labelSlots, nullptr);

  SetAside aside = TakeLiveLists();
  if (!RestoreAll(labelTable, circuitTable)) {
    // The order matters: the partial rebuild is freed while it is still all the lists hold, and
    // only then do the former lists return.
    FreePartlyRestored();
    PutBack(aside);
    qv::FreeBlock(labelTable);
    qv::FreeBlock(circuitTable);
    ErrorBox(0, "Cannot complete undo");
    return 0;
  }
  LinkRestoredObjects(labelTable, circuitTable);
  // The former objects go last, once no further step can fail and the current circuit points to a
  // restored record.
  FreeSetAside(&aside);
  qv::FreeBlock(labelTable);
  qv::FreeBlock(circuitTable);
  return 1;
}

void UndoCommand() {
  int done = 0;
  switch (Doc().gUndoState) {
    case kUndoEmpty: ErrorBox(0, "Undo buffer empty"); break;
    case kUndoSnapshotFailed: ErrorBox(0, "There was an error saving Undo data"); break;
    case kUndoPartMark: done = UndoPartMark(); break;
    case kUndoWireMark: done = UndoWireMark(); break;
    case kUndoJunctionMark: done = DeleteJunction(static_cast<JunctionRecord*>(const_cast<void*>(Doc().gMark))); break;
    case kUndoLabelMark: done = UndoLabelMark(); break;
    case kUndoTextMark: done = DeleteTextObject(static_cast<TextRecord*>(const_cast<void*>(Doc().gMark))); break;
    case kUndoGraphicMark: done = DeleteGraphic(static_cast<GraphicRecord*>(const_cast<void*>(Doc().gMark))); break;
    case kUndoSnapshotHeld:
      // The whole page was replaced, so beyond the common steps below, references are recounted,
      // the selection is cleared and the nodes are marked for renewal.
      done = UndoRestoreSnapshot();
      if (done) {
        RecountReferences();
        ClearSelection();
        Doc().gNodesDirty = 1;
      }
      break;
    default: break;
  }
  if (done) {
    // After a restored snapshot this is already the restored circuit, since the current pointer
    // was moved while linking.
    if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
    MarkModified();
    InvalidateSheet();
  }
  // The record goes whether or not the undo worked, so a second Undo in a row reports an empty
  // buffer.
  UndoClear();
}

void EnableUndoMenuItem(const std::function<void(int id, bool enabled)>& enable) {
  // An empty record is 0 and a failed snapshot -1, so both disable the item, while every mark and
  // a held snapshot enable it.
  enable(kMenuUndo, Doc().gUndoState > 0);
}

// Only a held snapshot counts; marks and a failed snapshot answer 0. Circuits are searched from
// slot 1, because the top-level circuit in slot 0 is not replaced by a restore.
int UndoHoldsSymbol(SchematicDocument& doc, const SymbolRecord* symbol) {
  if (doc.gUndoState != kUndoSnapshotHeld || !symbol) return 0;
  for (int i = 0; i < doc.gSnapshot.partCount; ++i)
    if (doc.gSnapshot.parts[i].symbol == symbol) return 1;
  for (int i = 1; i < doc.gSnapshot.circuitCount; ++i)
    if (doc.gSnapshot.circuits[i].symbol == symbol) return 1;
  return 0;
}
int UndoHoldsSymbol(const SymbolRecord* symbol) { return UndoHoldsSymbol(Doc(), symbol); }

// Searches the same copies as UndoHoldsSymbol, so a symbol reported there is replaced everywhere
// it was found. Without this call the copies would go on naming oldSymbol.
void UndoReplaceSymbol(SchematicDocument& doc, const SymbolRecord* oldSymbol, SymbolRecord* newSymbol) {
  if (doc.gUndoState != kUndoSnapshotHeld || !oldSymbol) return;
  for (int i = 0; i < doc.gSnapshot.partCount; ++i)
    if (doc.gSnapshot.parts[i].symbol == oldSymbol) doc.gSnapshot.parts[i].symbol = newSymbol;
  for (int i = 1; i < doc.gSnapshot.circuitCount; ++i)
    if (doc.gSnapshot.circuits[i].symbol == oldSymbol) doc.gSnapshot.circuits[i].symbol = newSymbol;
}
