/*
 * Clears, counts and locates the selection held in the document's global object lists. A selection
 * lives in two places: a flag and colour inside each record, and one global pointer per kind for a
 * singly selected object; ClearSelection resets both together with the select mode and the
 * placement box. The list walks stop at a null link or at the stored count, whichever comes first.
 * GetSelectedObjectPosition relies on the pointers, except for a graphic, which it finds by its
 * flag.
 */
#include "schematic/shell/selection.h"

#include "schematic/model/junctions.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/graphics_objects.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

// Unselects one object; counts it when it was selected.
template <typename Record>
void Unselect(Record* object, int colour, int* count) {
  // The flag has to be read before it is cleared, or the count would stay 0.
  if (object->selected) ++*count;
  object->selected = 0;
  // The colour is put back even on an object that was not selected, so no highlight is left
  // behind.
  object->colour = colour;
}

// The one selected graphic, when exactly one is.
const GraphicRecord* SingleSelectedGraphic() {
  // Gives null both for no selected graphic and for two or more; the walk ends at the second one
  // found.
  const GraphicRecord* found = nullptr;
  const GraphicRecord* g = gGraphicListHead;
  for (int i = 0; g && i < gGraphicCount; ++i, g = g->next) {
    if (!g->selected) continue;
    if (found) return nullptr;
    found = g;
  }
  return found;
}

}  // namespace

int ClearSelection() {
  int count = 0;
  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) Unselect(part, gDrawColours.parts, &count);
  WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next) Unselect(w, gDrawColours.wires, &count);
  JunctionRecord* dot = gJunctionListHead;
  for (int i = 0; dot && i < gJunctionCount; ++i, dot = dot->next) Unselect(dot, gDrawColours.junctions, &count);
  NodeLabelRecord* label = gLabelListHead;
  for (int i = 0; label && i < gLabelCount; ++i, label = label->next) Unselect(label, gDrawColours.labels, &count);
  TextRecord* text = gTextListHead;
  // Text objects and graphics each carry their own normal colour, while the kinds above share one
  // colour per kind.
  for (int i = 0; text && i < gTextCount; ++i, text = text->next) Unselect(text, text->normalColour, &count);
  GraphicRecord* g = gGraphicListHead;
  for (int i = 0; g && i < gGraphicCount; ++i, g = g->next) Unselect(g, g->normalColour, &count);
  gSelectedPart = nullptr;
  gSelectedWire = nullptr;
  gSelectedJunction = nullptr;
  gSelectedLabel = nullptr;
  gSelectedText = nullptr;
  // While a subcircuit is open the current circuit is kept; otherwise it falls back to the head of
  // the list.
  if (gSubcktOpen != 1) gCurrentCircuit = gSubcktListHead;
  gSelectedCount = 0;
  gPlacementBox.state = 0;
  gSelectMode = 0;
  return count;
}

int CountSelectedObjects() {
  int count = 0;
  const PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) count += part->selected ? 1 : 0;
  const WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next) count += w->selected ? 1 : 0;
  const JunctionRecord* dot = gJunctionListHead;
  for (int i = 0; dot && i < gJunctionCount; ++i, dot = dot->next) count += dot->selected ? 1 : 0;
  const NodeLabelRecord* label = gLabelListHead;
  for (int i = 0; label && i < gLabelCount; ++i, label = label->next) count += label->selected ? 1 : 0;
  const TextRecord* text = gTextListHead;
  for (int i = 0; text && i < gTextCount; ++i, text = text->next) count += text->selected ? 1 : 0;
  // The total is taken afresh from the flags and also replaces the stored count.
  gSelectedCount = count;
  return count;
}

// The first pointer set decides, in the order part, junction, wire, label, text; a wire answers
// with its first end point.
int GetSelectedObjectPosition(int* outX, int* outY) {
  if (gSelectedPart) {
    *outX = gSelectedPart->x;
    *outY = gSelectedPart->y;
  } else if (gSelectedJunction) {
    *outX = gSelectedJunction->x;
    *outY = gSelectedJunction->y;
  } else if (gSelectedWire) {
    *outX = gSelectedWire->x1;
    *outY = gSelectedWire->y1;
  } else if (gSelectedLabel) {
    *outX = gSelectedLabel->x;
    *outY = gSelectedLabel->y;
  } else if (gSelectedText) {
    *outX = gSelectedText->x;
    *outY = gSelectedText->y;
  } else if (const GraphicRecord* g = SingleSelectedGraphic()) {
    *outX = g->refX;
    *outY = g->refY;
  } else {
    // The outputs are left untouched here, so the caller must look at the result before using
    // them.
    return 0;
  }
  return 1;
}
