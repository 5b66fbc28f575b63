/*
 * Keeps the selection state of a page in three places: flag and colour in the objects, the
 * single-object pointers in the document, the selected count and placement box in the view. The
 * list walks stop at the stored count or at a null link, whichever comes first. Selecting by area
 * or selecting all sets flags only; ColourSelection must follow to apply the colour and bring the
 * count up to date. ClearSelection resets all three places, while UnmarkPageObjects touches just
 * the objects.
 */
#include "schematic/model/selection.h"

#include <algorithm>

#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"

namespace {

// Unselects one object; counts it when it was selected.
template <typename Record>
void Unselect(Record* object, int colour, int* count) {
  if (object->selected) ++*count;
  object->selected = 0;
  object->colour = colour;
}

// The parts, wires, junction dots, labels and texts of the page that pass
// the test.
template <typename Test>
int CountPageObjects(const SchematicDocument& doc, Test test) {
  int count = 0;
  ForEachFlaggedObject(doc, [&](const auto& object) { count += test(object) ? 1 : 0; });
  return count;
}

// The one selected graphic, when exactly one is.
const GraphicRecord* SingleSelectedGraphic() {
  const GraphicRecord* found = nullptr;
  const GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) {
    if (!g->selected) continue;
    // A second selected graphic makes the answer null, since there is no single one to point at.
    if (found) return nullptr;
    found = g;
  }
  return found;
}

}  // namespace

// Adds up, through Unselect, the objects whose flag was set; the others get their colour reset
// too. The single-object pointers and the view's count stay as they are, so a pointer may still
// name an object that is no longer flagged.
int UnmarkPageObjects() {
  int count = 0;
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) Unselect(part, View().gDrawColours.parts, &count);
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) Unselect(w, View().gDrawColours.wires, &count);
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next) Unselect(dot, View().gDrawColours.junctions, &count);
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next) Unselect(label, View().gDrawColours.labels, &count);
  TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next) Unselect(text, text->normalColour, &count);
  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) Unselect(g, g->normalColour, &count);
  return count;
}

int ClearSelection() {
  const int count = UnmarkPageObjects();
  Doc().gSelectedPart = nullptr;
  Doc().gSelectedWire = nullptr;
  Doc().gSelectedJunction = nullptr;
  Doc().gSelectedLabel = nullptr;
  Doc().gSelectedText = nullptr;
  Doc().gSelectedGraphic = nullptr;
  if (Doc().gSubcktOpen != 1) Doc().gCurrentCircuit = Doc().gSubcktListHead;
  View().gSelectedCount = 0;
  View().gPlacementBox.state = 0;
  View().gSelectMode = 0;
  // The mode field names the select mode and whether anything is selected.
  UpdateStatusBar();
  return count;
}

// Graphics are not in this count, whereas ColourSelection writes the same view field with graphics
// included: two selected parts and one selected graphic give 2 here and 3 there.
int CountSelectedObjects() {
  View().gSelectedCount = CountPageObjects(Doc(), [](const auto& object) { return object.selected != 0; });
  return View().gSelectedCount;
}

int CountDisabledObjects(SchematicDocument& doc) {
  View().gDisabledCount = CountPageObjects(doc, [](const auto& object) { return object.disabled != 0; });
  return View().gDisabledCount;
}
int CountDisabledObjects() { return CountDisabledObjects(Doc()); }

void CountSelectedAndDisabledObjects(SchematicDocument& doc) {
  // One walk for both: a page's lists are long, and loading a page asks
  // for both counts.
  int selected = 0;
  int disabled = 0;
  ForEachFlaggedObject(doc, [&](const auto& object) {
    selected += object.selected != 0 ? 1 : 0;
    disabled += object.disabled != 0 ? 1 : 0;
  });
  View().gSelectedCount = selected;
  View().gDisabledCount = disabled;
}

// The first set pointer wins, in the order part, junction dot, wire, label, text. A graphic is
// found by its flag instead, and only when those five are null; with two flagged the result is 0.
// On 0 the outputs are not written, so the caller must check the result first.
int GetSelectedObjectPosition(int* outX, int* outY) {
  if (Doc().gSelectedPart) {
    *outX = Doc().gSelectedPart->x;
    *outY = Doc().gSelectedPart->y;
  } else if (Doc().gSelectedJunction) {
    *outX = Doc().gSelectedJunction->x;
    *outY = Doc().gSelectedJunction->y;
  } else if (Doc().gSelectedWire) {
    *outX = Doc().gSelectedWire->x1;
    *outY = Doc().gSelectedWire->y1;
  } else if (Doc().gSelectedLabel) {
    *outX = Doc().gSelectedLabel->x;
    *outY = Doc().gSelectedLabel->y;
  } else if (Doc().gSelectedText) {
    *outX = Doc().gSelectedText->x;
    *outY = Doc().gSelectedText->y;
  } else if (const GraphicRecord* g = SingleSelectedGraphic()) {
    *outX = g->refX;
    *outY = g->refY;
  } else {
    return 0;
  }
  return 1;
}

// The box needs x1 <= x2 and y1 <= y2, or no point is inside. For a box 0..10 both ways and a
// rectangle 8..14 both ways, the whole test fails at 14, the either-corner test passes at 8, and
// the centre test fails at (8 + 14) / 2 = 11. Only two corners are looked at, so a rectangle that
// surrounds the box fails the either-corner test.
bool BoxContains(const SelectionRect& box, const SelectionRect& r, int test) {
  auto inside = [&](int x, int y) { return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2; };
  switch (test) {
    case kBoxWhole: return inside(r.x1, r.y1) && inside(r.x2, r.y2);
    case kBoxEitherCorner: return inside(r.x1, r.y1) || inside(r.x2, r.y2);
    case kBoxCentre: return inside((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    default: return false;
  }
}

// The part's box is stored relative to its position: at x 100 with box edges -20 and 30 the
// rectangle runs from 80 to 130.
SelectionRect PartRect(const PartRecord& p) { return {p.x + p.box.x1, p.y + p.box.y1, p.x + p.box.x2, p.y + p.box.y2}; }

SelectionRect LabelRect(const NodeLabelRecord& l) {
  // Half the height of the rectangle: scale 2 and grid step 5 give 10, so a label at y 50 spans 40
  // to 60.
  const int band = Doc().gSymbolScale * View().gGridStep.y;
  return {l.x, l.y - band, l.x + l.width, l.y + band};
}

SelectionRect JunctionRect(const JunctionRecord& d) {
  return {d.x + d.boxX1, d.y + d.boxY1, d.x + d.boxX2, d.y + d.boxY2};
}

SelectionRect TextRect(const TextRecord& t) {
  return {t.x + t.extentX1, t.y + t.extentY1, t.x + t.extentX2, t.y + t.extentY2};
}

// The two points can come in either order, so they are sorted: (30, 10) and (5, 40) become 5, 10,
// 30, 40.
SelectionRect GraphicRect(const GraphicRecord& g) {
  return {std::min(g.x1, g.x2), std::min(g.y1, g.y2), std::max(g.x1, g.x2), std::max(g.y1, g.y2)};
}

namespace {

// Calls f on every object of the page, kind by kind.
template <typename F>
void ForEachObject(F&& f) {
  // f gets a different record type from each list, so it must be generic. The next link is read
  // after f returns, so f must not unlink or free the object.
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) f(part);
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) f(w);
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next) f(dot);
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next) f(label);
  TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next) f(text);
  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) f(g);
}

SelectionRect WireRect(const WireRecord& w) { return {w.x1, w.y1, w.x2, w.y2}; }

}  // namespace

int ColourSelection(int colour) {
  int count = 0;
  ForEachObject([&](auto* object) {
    if (!object->selected) return;
    object->colour = colour;
    ++count;
  });
  // Replaces the old count, which MarkAllSelected and SelectObjectsInBox leave alone.
  View().gSelectedCount = count;
  return count;
}

void MarkAllSelected() {
  ForEachObject([](auto* object) { object->selected = 1; });
}

// Adds to the selection: flags outside the box stay set, and an object already selected is counted
// again when the box holds it.
int SelectObjectsInBox(const SelectionRect& box) {
  int count = 0;
  auto take = [&](auto* object, const SelectionRect& rect, int test) {
    if (!BoxContains(box, rect, test)) return;
    object->selected = 1;
    ++count;
  };
  PartRecord* part = Doc().gPartListHead;
  // A part rectangle from 0 to 100 is held by a box from 40 to 120, because its centre 50 lies
  // inside. A wire, by contrast, needs both ends in the box.
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) take(part, PartRect(*part), kBoxCentre);
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) take(w, WireRect(*w), kBoxWhole);
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next) take(dot, JunctionRect(*dot), kBoxWhole);
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next) take(label, LabelRect(*label), kBoxCentre);
  TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next) take(text, TextRect(*text), kBoxWhole);
  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) take(g, GraphicRect(*g), kBoxWhole);
  return count;
}

void ComputeSelectionBox() {
  PlacementBox& box = View().gPlacementBox;
  box.state = 0;
  // Starts inside out, so that the first object sets the edges: on a sheet 1000 wide, an object
  // from 100 to 200 gives min(1000, 100) = 100 and max(0, 200) = 200.
  SelectionRect r{View().gSheetExtent.width, View().gSheetExtent.height, 0, 0};
  auto grow = [&](const SelectionRect& o) {
    r.x1 = std::min(r.x1, o.x1);
    r.y1 = std::min(r.y1, o.y1);
    r.x2 = std::max(r.x2, o.x2);
    r.y2 = std::max(r.y2, o.y2);
  };
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (part->selected) grow(PartRect(*part));
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->selected) grow(WireRect(*w));
  const JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next)
    if (dot->selected) grow(JunctionRect(*dot));
  const NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next)
    if (label->selected) grow(LabelRect(*label));
  const TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next)
    if (text->selected) grow(TextRect(*text));
  const GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next)
    if (g->selected) grow(GraphicRect(*g));
  box.x1 = r.x1;
  box.y1 = r.y1;
  box.x2 = r.x2;
  box.y2 = r.y2;
}

void DeselectSingle() {
  UnselectPart();
  UnselectWire();
  UnselectJunction();
  UnselectNodeLabel();
  UnselectTextObject();
  // Only the graphic the pointer names is reset; others that carry the flag keep it.
  if (GraphicRecord* g = Doc().gSelectedGraphic) {
    g->selected = 0;
    g->colour = g->normalColour;
    Doc().gSelectedGraphic = nullptr;
  }
}
