#include "schematic/model/selection.h"

#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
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

// The one selected graphic, when exactly one is.
const GraphicRecord* SingleSelectedGraphic() {
  const GraphicRecord* found = nullptr;
  const GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) {
    if (!g->selected) continue;
    if (found) return nullptr;
    found = g;
  }
  return found;
}

}  // namespace

int ClearSelection() {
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
  Doc().gSelectedPart = nullptr;
  Doc().gSelectedWire = nullptr;
  Doc().gSelectedJunction = nullptr;
  Doc().gSelectedLabel = nullptr;
  Doc().gSelectedText = nullptr;
  if (Doc().gSubcktOpen != 1) Doc().gCurrentCircuit = Doc().gSubcktListHead;
  View().gSelectedCount = 0;
  View().gPlacementBox.state = 0;
  View().gSelectMode = 0;
  return count;
}

int CountSelectedObjects() {
  int count = 0;
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) count += part->selected ? 1 : 0;
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) count += w->selected ? 1 : 0;
  const JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next) count += dot->selected ? 1 : 0;
  const NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next) count += label->selected ? 1 : 0;
  const TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next) count += text->selected ? 1 : 0;
  View().gSelectedCount = count;
  return count;
}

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
