/*
 * Walks the page's parts, wires, node labels and texts in turn, widening one shared box, then
 * moves the top-left corner outwards and hands the box back.
 */
#include "schematic/drawing/drawing_extents.h"

#include <algorithm>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"

int GetDrawingExtents(int* x1, int* y1, int* x2, int* y2) {
  // The box starts inside out, so that the first item on the sheet sets its edges.
  int left = View().gSheetExtent.width;
  int top = View().gSheetExtent.height;
  int right = 0;
  int bottom = 0;
  bool measured = false;
  const PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    measured = true;
    // Part boxes are relative to the part's position: x = 100 with box.x1 = -20 gives 80, less the
    // margin 72.
    if (p->x + p->box.x1 < left) left = p->x + p->box.x1 - kBlockMargin;
    if (p->y + p->box.y1 < top) top = p->y + p->box.y1 - kBlockMargin;
    if (p->x + p->box.x2 > right) right = p->x + p->box.x2 + kBlockMargin;
    if (p->y + p->box.y2 > bottom) bottom = p->y + p->box.y2 + kBlockMargin;
  }
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    // Relies on each wire having its smaller coordinates in x1 and y1. Wires leave measured alone.
    left = std::min(left, w->x1);
    top = std::min(top, w->y1);
    right = std::max(right, w->x2);
    bottom = std::max(bottom, w->y2);
  }
  // A label record gives a width but no height here, so this band is allowed above and below its
  // point.
  const int band = Doc().gSymbolScale * View().gGridStep.y;
  const NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next) {
    measured = true;
    left = std::min(left, l->x);
    right = std::max(right, l->x + l->width);
    top = std::min(top, l->y - band);
    bottom = std::max(bottom, l->y + band);
  }
  const TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gTextCount; ++i, t = t->next) {
    measured = true;
    left = std::min(left, t->x + t->extentX1);
    top = std::min(top, t->y + t->extentY1);
    right = std::max(right, t->x + t->extentX2);
    bottom = std::max(bottom, t->y + t->extentY2);
  }
  if (!measured) {
    *x1 = *y1 = *x2 = *y2 = 0;
    return 0;
  }
  *x1 = std::max(left - View().gGridStep.x, 0);
  *y1 = std::max(top - View().gGridStep.y, 0);
  *x2 = right;
  *y2 = bottom;
  // With a grid step of 8, a left edge of 72 has become 64, and one of 4 has become 0.
  return 1;
}
