/*
 * Works out the rectangle a subcircuit covers on the page and tests top-level objects against such
 * rectangles. ComputeSubcktArea joins the extents of the current circuit's members and stores the
 * result in its record. The checks read that stored area without refreshing it, so it has to be
 * computed again after members move. Both warning checks take the head of the circuit list as the
 * top level and the records after it as blocks. Membership is decided by comparing an object's
 * owner pointer.
 */
#include "schematic/model/subckt_blocks.h"

#include "common/draw_target.h"
#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"

namespace {

// Parts get this margin around their boxes inside a block area, whatever
// the grid.
constexpr int kPartMargin = 8;

int Larger(int a, int b) { return a > b ? a : b; }
int Smaller(int a, int b) { return a < b ? a : b; }

// The checks need at least one circuit behind the head and the head itself as current circuit;
// while a subcircuit is being edited they report nothing.
bool ChecksApply() { return Doc().gSubcktCount >= 2 && Doc().gSubcktListHead && Doc().gCurrentCircuit == Doc().gSubcktListHead; }

// Hits of top-level objects in the block areas of one page.
struct AreaHits {
  int parts = 0;
  int wires = 0;
  int dots = 0;
  int labels = 0;
  // The first hits are kept because a report about a single object names it.
  const PartRecord* firstPart = nullptr;
  const NodeLabelRecord* firstLabel = nullptr;
  const SubcktRecord* firstBlock = nullptr;
  // Blocks with at least one hit; this decides whether the report can name the block.
  int occupiedBlocks = 0;
  int Total() const { return parts + wires + dots + labels; }
};

}  // namespace

void ComputeSubcktArea() {
  SubcktRecord* r = Doc().gCurrentCircuit;
  if (!r) return;
  // The bounds start inside out, near corner at the sheet's far edge and far corner at 0, so the
  // first member on the sheet replaces them.
  int x1 = View().gSheetExtent.width;
  int y1 = View().gSheetExtent.height;
  int x2 = 0;
  int y2 = 0;
  bool found = false;
  const PartRecord* part = Doc().gPartListHead;
  // Each walk ends at a null link or at the stored count, whichever comes first.
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->owner != r) continue;
    found = true;
    // The box is relative to the part's position. A part at x 100 with box.x1 -10 and box.x2 30
    // spans 90 to 130; alone it gives bounds 82 and 138 with the margin.
    int left = part->x + part->box.x1;
    int top = part->y + part->box.y1;
    int right = part->x + part->box.x2;
    int bottom = part->y + part->box.y2;
    // The bound is tested without the margin and stored with it.
    if (left < x1) x1 = left - kPartMargin;
    if (top < y1) y1 = top - kPartMargin;
    if (right > x2) x2 = right + kPartMargin;
    if (bottom > y2) y2 = bottom + kPartMargin;
  }
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->owner != r) continue;
    // The first end only lowers the near corner and the second only raises the far one, so the
    // wire is covered when x1 <= x2 and y1 <= y2.
    if (w->x1 < x1) x1 = w->x1;
    if (w->y1 < y1) y1 = w->y1;
    if (w->x2 > x2) x2 = w->x2;
    if (w->y2 > y2) y2 = w->y2;
  }
  const NodeLabelRecord* label = Doc().gLabelListHead;
  // A label counts as reaching h above and below its y: scale 2 and grid step 10 give h 20, so a
  // label at y 100 spans 80 to 120.
  int h = Doc().gSymbolScale * View().gGridStep.y;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next) {
    if (label->owner != r) continue;
    found = true;
    if (label->x < x1) x1 = label->x;
    if (label->y - h < y1) y1 = label->y - h;
    if (label->x + label->width > x2) x2 = label->x + label->width;
    if (label->y + h > y2) y2 = label->y + h;
  }
  const TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next) {
    if (text->owner != r) continue;
    found = true;
    if (text->x + text->extentX1 < x1) x1 = text->x + text->extentX1;
    if (text->y + text->extentY1 < y1) y1 = text->y + text->extentY1;
    if (text->x + text->extentX2 > x2) x2 = text->x + text->extentX2;
    if (text->y + text->extentY2 > y2) y2 = text->y + text->extentY2;
  }
  if (!found) {
    // A circuit without members ends with four zeros, which SubcktIsEmpty reads as no area.
    x1 = 0;
    y1 = 0;
  } else {
    // One grid step of space is added on every side, then the area is cut to the sheet. With step
    // 10 a left bound of 82 becomes 72, and one of 6 becomes 0.
    x1 = Larger(0, x1 - View().gGridStep.x);
    y1 = Larger(0, y1 - View().gGridStep.y);
    x2 = Smaller(View().gSheetExtent.width, x2 + View().gGridStep.x);
    y2 = Smaller(View().gSheetExtent.height, y2 + View().gGridStep.y);
  }
  r->areaX1 = x1;
  r->areaY1 = y1;
  r->areaX2 = x2;
  r->areaY2 = y2;
}

// Sets the flag and the highlight colour together in all five object lists. The colour an object
// had before is not kept, and nothing is drawn here.
void SelectSubcktMembers() {
  const SubcktRecord* r = Doc().gCurrentCircuit;
  int colour = View().gDrawColours.highlight;
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (part->owner == r) part->selected = 1, part->colour = colour;
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == r) w->selected = 1, w->colour = colour;
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next)
    if (dot->owner == r) dot->selected = 1, dot->colour = colour;
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next)
    if (label->owner == r) label->selected = 1, label->colour = colour;
  TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next)
    if (text->owner == r) text->selected = 1, text->colour = colour;
}

// Only the two points count, not what lies between them: for an area from 10 to 50 both ways, a
// wire from (0,20) to (100,20) answers 0. A null record answers 0 too.
int PointsInBlockArea(const SubcktRecord* r, int xa, int ya, int xb, int yb) {
  if (!r) return 0;
  auto inside = [r](int x, int y) { return r->areaX1 <= x && x <= r->areaX2 && r->areaY1 <= y && y <= r->areaY2; };
  return inside(xa, ya) || inside(xb, yb) ? 1 : 0;
}

// The record must not be null. An all-zero area answers 1 before any list is walked; junction dots
// are not looked at, so they do not make a circuit count as used.
int SubcktIsEmpty(const SubcktRecord* r) {
  if (r->areaX1 == 0 && r->areaY1 == 0 && r->areaX2 == 0 && r->areaY2 == 0) return 1;
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (part->owner == r) return 0;
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == r) return 0;
  const NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next)
    if (label->owner == r) return 0;
  const TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next)
    if (text->owner == r) return 0;
  return 1;
}

// Stops at the first block that is hit, so one added object raises at most one warning. The text
// in what is put into the message as it stands.
int CheckBlockArea(int x1, int y1, int x2, int y2, const char* what) {
  if (!ChecksApply()) return 0;
  // The walk starts behind the head with i at 1, because the head is the top-level circuit and not
  // a block.
  const SubcktRecord* b = Doc().gSubcktListHead->next;
  for (int i = 1; b && i < Doc().gSubcktCount; ++i, b = b->next) {
    if (!PointsInBlockArea(b, x1, y1, x2, y2)) continue;
    WarningBox("Top level circuit %s\nwithin subcircuit %s block area", what, b->name);
    return 1;
  }
  return 0;
}

// Counts the hits of all blocks first and reports afterwards, since the wording depends on the
// totals. The counting is per block: an object with one point in each of two blocks adds two hits.
int CheckSubcktBlockAreas() {
  if (!ChecksApply()) return 0;
  const SubcktRecord* top = Doc().gSubcktListHead;
  AreaHits hits;
  const SubcktRecord* b = top->next;
  for (int i = 1; b && i < Doc().gSubcktCount; ++i, b = b->next) {
    // Comparing the total before and after the four walks tells whether this block was hit at all.
    int before = hits.Total();
    const PartRecord* part = Doc().gPartListHead;
    for (int k = 0; part && k < Doc().gPartCount; ++k, part = part->next) {
      if (part->owner != top) continue;
      // Two opposite corners of the part's box stand for the part.
      if (!PointsInBlockArea(b, part->x + part->box.x1, part->y + part->box.y1, part->x + part->box.x2,
                             part->y + part->box.y2))
        continue;
      if (!hits.firstPart) hits.firstPart = part;
      ++hits.parts;
    }
    const WireRecord* w = Doc().gWireListHead;
    for (int k = 0; w && k < Doc().gWireCount; ++k, w = w->next)
      if (w->owner == top && PointsInBlockArea(b, w->x1, w->y1, w->x2, w->y2)) ++hits.wires;
    const JunctionRecord* dot = Doc().gJunctionListHead;
    // A dot has a single position, so it is passed as both points.
    for (int k = 0; dot && k < Doc().gJunctionCount; ++k, dot = dot->next)
      if (dot->owner == top && PointsInBlockArea(b, dot->x, dot->y, dot->x, dot->y)) ++hits.dots;
    const NodeLabelRecord* label = Doc().gLabelListHead;
    for (int k = 0; label && k < Doc().gLabelCount; ++k, label = label->next) {
      // A label is tested at its left and right ends on its own y; its height plays no part here.
      if (label->owner != top || !PointsInBlockArea(b, label->x, label->y, label->x + label->width, label->y))
        continue;
      if (!hits.firstLabel) hits.firstLabel = label;
      ++hits.labels;
    }
    if (hits.Total() > before) {
      if (!hits.firstBlock) hits.firstBlock = b;
      ++hits.occupiedBlocks;
    }
  }
  int total = hits.Total();
  if (total == 0) return 0;
  // Pages count from 0 in the document and from 1 in messages.
  int page = Doc().gCurrentPage + 1;
  // A total above 0 means some block had hits, so firstBlock is set here.
  const char* block = hits.firstBlock->name;
  // With a total of 1 exactly one counter is 1, so the chain finds the kind, and for a part or
  // label the matching first pointer is set.
  if (total == 1) {
    if (hits.parts)
      WarningBox("Page %d top level circuit part %s\nwithin subcircuit %s block area", page,
                 hits.firstPart->reference, block);
    else if (hits.wires)
      WarningBox("Page %d top level circuit wire\nwithin subcircuit %s block area", page, block);
    else if (hits.dots)
      WarningBox("Page %d top level circuit junction dot\nwithin subcircuit %s block area", page, block);
    else
      WarningBox("Page %d top level circuit label %s\nwithin subcircuit %s block area", page,
                 hits.firstLabel->name, block);
  } else if (hits.occupiedBlocks == 1) {
    // Several kinds can be hit together, so each has its own test and box: 2 parts and 3 wires in
    // one block show two warnings.
    if (hits.parts)
      WarningBox("Page %d: %d top level circuit parts\nwithin subcircuit %s block area", page, hits.parts, block);
    if (hits.wires)
      WarningBox("Page %d: %d top level circuit wires\nwithin subcircuit %s block area", page, hits.wires, block);
    if (hits.dots)
      WarningBox("Page %d: %d top level circuit junction dots\nwithin subcircuit %s block area", page, hits.dots,
                 block);
    if (hits.labels)
      WarningBox("Page %d: %d top level circuit labels\nwithin subcircuit %s block area", page, hits.labels, block);
  } else {
    if (hits.parts) WarningBox("Page %d: %d top level circuit parts\nwithin subcircuit block areas", page, hits.parts);
    if (hits.wires) WarningBox("Page %d: %d top level circuit wires\nwithin subcircuit block areas", page, hits.wires);
    if (hits.dots)
      WarningBox("Page %d: %d top level circuit junction dots\nwithin subcircuit block areas", page, hits.dots);
    if (hits.labels)
      WarningBox("Page %d: %d top level circuit labels\nwithin subcircuit block areas", page, hits.labels);
  }
  return 1;
}
