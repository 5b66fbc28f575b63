/*
 * Walks the current page's circuits, parts, wires, junctions, labels and texts, mends what it can
 * and tells the user through message boxes. CheckSchematicData runs the passes in a fixed order,
 * since later ones rely on lists that earlier ones have mended. The passes that find something
 * share one CheckRun, where a reported problem and a modified document are separate marks. Invalid
 * parts, labels and texts are first collected and then deleted, so that no walk steps through a
 * deleted record. CheckPartsInsidePage stands apart: it keeps no CheckRun and leaves each deletion
 * to the user.
 */
#include "schematic/model/schematic_checks.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "schematic/model/hierarchy.h"
#include "schematic/model/junctions.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"

namespace {

// The result and modification marks of one check run.
struct CheckRun {
  // Stays 0 when a pass calls Modified alone, as after a realigned part, so 0 does not mean that
  // nothing was changed.
  int result = 0;
  void Report() { result = 1; }
  // A repair takes no undo record: an older record taken back over it
  // could bring back what was just mended.
  void Modified() {
    // Set rather than counted up, so several repairs in one run leave the same mark as one.
    Doc().gModifiedCount = 1;
    UndoDropForUnrecordedEdit();
  }
};

void CheckSymbolTable(CheckRun& run) {
  bool bad = false;
  for (int i = 0; Doc().gSymbolsInUse.entries && i < Doc().gSymbolsInUse.count; ++i)
    if (SymbolValidate(Doc().gSymbolsInUse.entries[i].symbol) != 0) bad = true;
  // One warning covers the whole table, however many symbols fail.
  if (bad) {
    WarningBox("Corrupted symbol table detected - reload symbols");
    run.Report();
  }
}

void CheckCircuits(CheckRun& run) {
  // Circuits do not go through TrimList; the link after the tail is cut here instead.
  if (Doc().gSubcktListTail) Doc().gSubcktListTail->next = nullptr;
  SubcktRecord* top = Doc().gSubcktListHead;
  if (top && !Doc().gHierarchySchematic && !Doc().gHierarchyNamed && top->name[0]) {
    // Only a hierarchy schematic's top-level circuit carries a name.
    top->name[0] = '\0';
    run.Modified();
  }
}

// The set lets an owner be tested by its address alone, without reading through a pointer that may
// be stale. A null owner is never in it, so a part without a circuit counts as invalid.
std::unordered_set<const SubcktRecord*> PageCircuits() {
  std::unordered_set<const SubcktRecord*> circuits;
  SubcktRecord* c = Doc().gSubcktListHead;
  for (int i = 0; c && i < Doc().gSubcktCount; ++i, c = c->next) circuits.insert(c);
  return circuits;
}

// The list is walked up to its count. A list that ends early gets the count
// of what is there; one that runs on is cut after the counted records.
// Returns -1 when it ended early, 1 when it ran on, else 0.
template <typename Record>
int TrimList(Record*& head, Record*& tail, int& count) {
  Record* last = nullptr;
  int n = 0;
  for (Record* r = head; r && n < count; r = r->next) {
    last = r;
    ++n;
  }
  // With a count of 5 and three linked records, n stops at 3: the count becomes 3, the third
  // record becomes the tail and -1 is returned.
  if (n < count) {
    count = n;
    tail = last;
    if (!last) head = nullptr;
    return -1;
  }
  // A count of 0 with a head still set has no last record but also counts as running on, and the
  // head is cleared below.
  bool ranOn = last ? last->next != nullptr : head != nullptr;
  if (last) last->next = nullptr;
  // The tail is rewritten even when the count was right, so a wrong tail is mended although 0 is
  // returned.
  tail = last;
  if (!last) head = nullptr;
  return ranOn ? 1 : 0;
}

void CheckParts(CheckRun& run) {
  std::unordered_set<const SubcktRecord*> circuits = PageCircuits();
  std::vector<PartRecord*> invalid;
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    // The null test comes first, so only a real pointer is looked up in the symbol table. A
    // position is bad only when both coordinates are 0 or less: (0, 0) fails, (0, 120) passes.
    bool bad = !p->symbol || !SymbolTableCheckPointer(p->symbol, 0) || !circuits.count(p->owner) ||
               (p->x <= 0 && p->y <= 0);
    if (bad) invalid.push_back(p);
  }
  // Deletion waits for the end of the walk, which still reads the next link of each part it has
  // judged.
  for (PartRecord* part : invalid) DeletePart(part);

  int badBoxes = 0;
  // Starts again from the head, so the deleted parts' boxes are not counted. Bad boxes are counted
  // and reported, not mended.
  p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
    if (p->box.x1 >= p->box.x2 || p->box.y1 >= p->box.y2) ++badBoxes;

  int trimmed = TrimList(Doc().gPartListHead, Doc().gPartListTail, Doc().gPartCount);
  if (trimmed < 0) {
    WarningBox("Corrupted parts list detected - list truncated");
    run.Report();
  } else if (trimmed > 0) {
    WarningBox("Unterminated parts list detected - list truncated");
    run.Modified();
  }
  if (badBoxes > 0) {
    WarningBox("Corrupted part symbols list detected - reload symbols");
    run.Report();
  }
  if (!invalid.empty()) {
    WarningBox("%d invalid parts found and deleted", static_cast<int>(invalid.size()));
    run.Report();
    run.Modified();
  }
}

// The question comes up at the first misaligned part and its answer holds for all later ones.
// After a refusal the walk still goes on, because of the boxes.
void AlignParts(CheckRun& run) {
  bool asked = false, realign = true;
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    int x = p->x, y = p->y;
    // Snaps copies, so that the part keeps its position until the user has agreed.
    SnapToGrid(&x, &y);
    if (realign && (x != p->x || y != p->y)) {
      if (!asked) {
        asked = true;
        realign = AskWarningBox(0, "Misaligned part %s found, realign part?", p->reference) == 1;
      }
      if (realign) {
        p->x = x;
        p->y = y;
        run.Modified();
      }
    }
    // A declined realignment leaves the parts where they are, but every
    // rotated or mirrored part still needs the box of its orientation.
    if (p->orientCount > 0) TransformPartBox(p);
  }
}

// Counts from zero after CheckParts has run, so that deleted parts are not included.
void CountLabelPinParts() {
  Doc().gLabelPinPartCount = 0;
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
    if (p->symbol && p->symbol->kind == kSymbolLabelPin) ++Doc().gLabelPinPartCount;
}

void CheckWires(CheckRun& run) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    // The start is snapped and the end follows from the deltas, which keeps length and direction.
    // If x1 goes from 103 to 100 and dx is 40, x2 becomes 140 whatever it held before.
    SnapToGrid(&w->x1, &w->y1);
    // Damaged files can hold any deltas: the sum wraps rather than overflows.
    w->x2 = static_cast<std::int32_t>(static_cast<std::int64_t>(w->x1) + w->dx);
    w->y2 = static_cast<std::int32_t>(static_cast<std::int64_t>(w->y1) + w->dy);
  }
  if (TrimList(Doc().gWireListHead, Doc().gWireListTail, Doc().gWireCount) < 0) {
    WarningBox("Corrupted wire list detected - list truncated");
    run.Report();
    run.Modified();
  }
}

void CheckJunctions(CheckRun& run) {
  // Trimming comes first, so the walk below uses the mended count.
  if (TrimList(Doc().gJunctionListHead, Doc().gJunctionListTail, Doc().gJunctionCount) < 0) {
    WarningBox("Corrupted junctions list detected - list truncated");
    run.Report();
    run.Modified();
  }
  bool asked = false;
  JunctionRecord* d = Doc().gJunctionListHead;
  for (int i = 0; d && i < Doc().gJunctionCount; ++i, d = d->next) {
    int x = d->x, y = d->y;
    SnapToGrid(&x, &y);
    if (x == d->x && y == d->y) continue;
    if (!asked) {
      asked = true;
      // Any answer but 1 ends the walk at the first misaligned junction, so none is moved. Unlike
      // AlignParts, there is no other work left to do for the rest.
      if (AskWarningBox(0, "Misaligned junction(s) found, realign junction(s)?") != 1) break;
    }
    d->x = x;
    d->y = y;
    run.Modified();
  }
}

void CheckLabels(CheckRun& run) {
  std::vector<NodeLabelRecord*> invalid;
  NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next)
    if (l->width <= 0) invalid.push_back(l);
  // Wires and pins let go of a deleted label before it is freed.
  for (NodeLabelRecord* label : invalid) DeleteNodeLabelRefs(label);
  if (TrimList(Doc().gLabelListHead, Doc().gLabelListTail, Doc().gLabelCount) < 0) {
    WarningBox("Corrupted labels list detected - list truncated");
    run.Report();
    run.Modified();
  }
  if (!invalid.empty()) {
    WarningBox("%d invalid node labels found and deleted", static_cast<int>(invalid.size()));
    run.Modified();
  }
}

void CheckTexts(CheckRun& run) {
  std::vector<TextRecord*> invalid;
  TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gTextCount; ++i, t = t->next) {
    // A boxed text is judged by its lines and a plain one by its characters; the line pointer is
    // tested before its first entry is read.
    bool empty = t->boxFlag ? (!t->boxLines || !t->boxLines[0]) : t->text[0] == '\0';
    if (empty) {
      invalid.push_back(t);
      // A text about to be deleted needs none of the repairs below.
      continue;
    }
    // The range test relies on kTextNetlistAuto being the lowest value and kTextNetlistNever the
    // highest; a new value has to lie between them or move the bound.
    if (t->netlistUse < kTextNetlistAuto || t->netlistUse > kTextNetlistNever) t->netlistUse = kTextNetlistAuto;
    if (!t->owner) t->owner = Doc().gSubcktListHead;
  }
  for (TextRecord* text : invalid) DeleteTextObject(text);
  if (TrimList(Doc().gTextListHead, Doc().gTextListTail, Doc().gTextCount) < 0) {
    WarningBox("Corrupted text list detected - list truncated");
    run.Report();
    run.Modified();
  }
  if (!invalid.empty()) {
    InfoBox("%d NULL text objects found and deleted", static_cast<int>(invalid.size()));
    run.Modified();
  }
}

// Objects still pointing at a circuit that goes become the top-level
// circuit's, so that no owner points into freed memory.
void ReassignOwner(const SubcktRecord* from, SubcktRecord* to) {
  // All five record kinds that carry an owner are walked. A new kind with an owner needs its own
  // walk here, or its records would keep pointing at the deleted circuit.
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
    if (p->owner == from) p->owner = to;
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == from) w->owner = to;
  JunctionRecord* d = Doc().gJunctionListHead;
  for (int i = 0; d && i < Doc().gJunctionCount; ++i, d = d->next)
    if (d->owner == from) d->owner = to;
  NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next)
    if (l->owner == from) l->owner = to;
  TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gTextCount; ++i, t = t->next)
    if (t->owner == from) t->owner = to;
}

// Each round deletes the first empty block and then searches again from the head, because the
// deletion changes the list being walked.
void DeleteEmptySubckts(CheckRun& run) {
  int deleted = 0;
  // The top-level circuit is never a candidate, so four circuits allow at most three deletions.
  int rounds = Doc().gSubcktCount - 1;
  for (int round = 0; round < rounds; ++round) {
    SubcktRecord* top = Doc().gSubcktListHead;
    SubcktRecord* empty = nullptr;
    SubcktRecord* c = top ? top->next : nullptr;
    for (int i = 1; c && i < Doc().gSubcktCount; ++i, c = c->next) {
      if (SubcktIsEmpty(c)) {
        empty = c;
        break;
      }
    }
    if (!empty) break;
    // Owners and the current circuit must move to the top-level circuit before DeleteSubckt, while
    // nothing yet points at a deleted record.
    ReassignOwner(empty, top);
    if (Doc().gCurrentCircuit == empty) Doc().gCurrentCircuit = top;
    DeleteSubckt(empty);
    ++deleted;
  }
  if (deleted > 0) {
    InfoBox("%d empty subcircuit blocks found and deleted", deleted);
    run.Modified();
  }
}

}  // namespace

// Returns 1 when a pass reported a problem, else 0. CheckCircuits comes before CheckParts, which
// tests owners against the circuit list, and empty blocks go last, once invalid parts, labels and
// texts have been deleted.
int CheckSchematicData() {
  CheckRun run;
  CheckSymbolTable(run);
  CheckCircuits(run);
  CheckParts(run);
  AlignParts(run);
  CountLabelPinParts();
  CheckWires(run);
  CheckJunctions(run);
  CheckLabels(run);
  CheckTexts(run);
  // Runs after wires are snapped and invalid labels are gone, so it works on the mended lists.
  AssignAllLabels();
  CheckSubcktBlockAreas();
  DeleteEmptySubckts(run);
  return run.result;
}

// Returns 0 whatever the user decides. A part is outside only when its whole box lies beyond one
// edge: with the right edge at 1000 and a box from -20 to 20, x = 1020 still touches the page and
// x = 1021 is outside.
int CheckPartsInsidePage() {
  const SheetExtent& sheet = View().gSheetExtent;
  int left = sheet.x, top = sheet.y, right = sheet.x + sheet.width, bottom = sheet.y + sheet.height;
  auto outside = [&](const PartRecord* p) {
    // Widened to 64 bits so that adding the box to an extreme position cannot overflow.
    std::int64_t x = p->x, y = p->y;
    return x + p->box.x2 < left || x + p->box.x1 > right || y + p->box.y2 < top || y + p->box.y1 > bottom;
  };
  // One walk: each part off the page is asked about once, and a deleted part
  // is unlinked behind the walk.
  bool deletedAny = false;
  PartRecord* previous = nullptr;
  PartRecord* p = Doc().gPartListHead;
  // The number of steps is taken once before the walk, so deletions on the way do not shorten it.
  for (int remaining = Doc().gPartCount; p && remaining > 0; --remaining) {
    // Read before the question, since p may no longer exist afterwards.
    PartRecord* next = p->next;
    if (outside(p) && AskWarningBox(0, "Part %s outside of page boundaries, delete part?", p->reference) == 1) {
      DeletePartAfter(previous, p);
      deletedAny = true;
    } else {
      // Moves on only past a part that stays. If the first two parts are deleted, previous is null
      // for both, which marks each as the head.
      previous = p;
    }
    p = next;
  }
  if (deletedAny) {
    Doc().gModifiedCount = 1;
    UndoDropForUnrecordedEdit();
  }
  return 0;
}
