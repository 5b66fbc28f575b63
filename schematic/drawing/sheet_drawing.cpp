/*
 * Paints the page's object lists one kind after another, parts first and graphics last, so later
 * kinds lie over earlier ones. An object is drawn when the mode takes it and it meets the view;
 * its colour then depends on the output. Records that carry their colour into the drawing call get
 * the shown colour only for that call. The remaining functions move the view origin, and shift the
 * matching far edge with it so that the two stay consistent.
 */
#include "schematic/drawing/sheet_drawing.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/object_drawing.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"

namespace {

// Colour index of objects being placed or moved: they are drawn as ghosts
// by the editing tools, not by a paint.
constexpr int kMovingColour = 3;

// Page mode leaves out what is being moved; the other modes take the selected objects, whatever
// their colour.
bool Considered(int mode, int colour, int selected) { return mode == kDrawPage ? colour != kMovingColour : selected != 0; }

bool MeetsView(int left, int top, int right, int bottom) {
  return !(right < View().gViewOrigin.x || left > View().gDrawState.viewRight || bottom < View().gViewOrigin.y ||
           top > View().gDrawState.viewBottom);
}

// The colour an object is drawn in: on the screen its own, the disabled
// colour for a disabled object in its kind's colour; elsewhere its kind's
// colour, so that printed and exported pictures show neither selection nor
// custom colours.
int ShownColour(int colour, int normal, int slot, int disabled) {
  if (View().gOutputMode != kOutputScreen) return slot;
  // A selected or custom coloured object differs from normal and so keeps its colour even when
  // disabled.
  return disabled && colour == normal ? View().gDrawColours.disabled : colour;
}

// Sets a record's colour for one drawing call and puts it back.
template <typename Record, typename Draw>
void WithColour(Record* r, int colour, Draw draw) {
  // The drawing calls read the colour from the record. On the screen a moving text keeps colour 3
  // here, which makes DrawTextObject draw its outline.
  int saved = r->colour;
  r->colour = colour;
  draw();
  r->colour = saved;
}

// Kinds 1, 2, 4, 5 and 6 are drawn. The symbol must not be null, so the caller tests that first.
bool PartKindDrawn(const SymbolRecord* s) { return s->kind >= 1 && s->kind <= 6 && s->kind != 3; }

}  // namespace

void DrawPageObjects(int mode) {
  if (!View().gDrawDC) return;
  const int left = View().gViewOrigin.x;
  const int top = View().gViewOrigin.y;
  const int right = View().gDrawState.viewRight;
  const int bottom = View().gDrawState.viewBottom;

  PartRecord* part = Doc().gPartListHead;
  // The list walks end at the count or at a null link, whichever comes first.
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (!Considered(mode, part->colour, part->selected)) continue;
    if (!part->symbol) {
      NoteMissingPartSymbol(part->reference);
      continue;
    }
    if (!PartKindDrawn(part->symbol)) continue;
    if (!MeetsView(part->x + part->box.x1, part->y + part->box.y1, part->x + part->box.x2, part->y + part->box.y2))
      continue;
    int colour = ShownColour(part->colour, View().gDrawColours.parts, View().gDrawColours.parts, part->disabled);
    WithColour(part, colour, [&] { DrawPart(part, mode == kDrawPage ? kPartNormal : kPartOutline); });
  }

  WireRecord* wire = Doc().gWireListHead;
  for (int i = 0; wire && i < Doc().gWireCount; ++i, wire = wire->next) {
    if (!Considered(mode, wire->colour, wire->selected)) continue;
    if (mode == kDrawMovingImage && wire->rubberBand) continue;
    if (!WireOverlapsSpan(wire, left, top, right, bottom)) continue;
    DrawLineDelta(wire->x1, wire->y1, wire->dx, wire->dy,
                  ShownColour(wire->colour, View().gDrawColours.wires, View().gDrawColours.wires, wire->disabled));
  }

  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next) {
    if (!Considered(mode, dot->colour, dot->selected)) continue;
    if (!MeetsView(dot->x + dot->boxX1, dot->y + dot->boxY1, dot->x + dot->boxX2, dot->y + dot->boxY2)) continue;
    DrawJunction(dot->x, dot->y, ShownColour(dot->colour, View().gDrawColours.junctions, View().gDrawColours.junctions, dot->disabled));
  }

  // The pins of a turned part may have left the font vertical.
  SetFontVertical(0);
  // With symbol scale 2 and a grid step of 8 the band is 16: a label at y 100 is tested from 84 to
  // 116.
  const int band = Doc().gSymbolScale * View().gGridStep.y;
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next) {
    if (!Considered(mode, label->colour, label->selected)) continue;
    if (!MeetsView(label->x, label->y - band, label->x + label->width, label->y + band)) continue;
    DrawNodeLabel(label, ShownColour(label->colour, View().gDrawColours.labels, View().gDrawColours.labels, label->disabled));
  }

  if (mode != kDrawMovingImage && Doc().gSubcktListHead) {
    // Blocks are frames around their members, drawn whatever is selected.
    SubcktRecord* block = Doc().gSubcktListHead->next;
    // The list's head is passed over, hence the count from 1.
    for (int i = 1; block && i < Doc().gSubcktCount; ++i, block = block->next) {
      int colour = block == Doc().gCurrentCircuit ? View().gDrawColours.highlight : View().gDrawColours.parts;
      if (View().gOutputMode != kOutputScreen) colour = View().gDrawColours.parts;
      DrawSubcktBlock(block, colour);
    }
  }

  TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next) {
    if (!Considered(mode, text->colour, text->selected)) continue;
    if (!MeetsView(text->x + text->extentX1, text->y + text->extentY1, text->x + text->extentX2,
                   text->y + text->extentY2))
      continue;
    // A text is compared with its own normal colour, not with one colour for its kind.
    int colour = ShownColour(text->colour, text->normalColour, View().gDrawColours.text, text->disabled);
    WithColour(text, colour, [&] { DrawTextObject(text); });
  }

  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) {
    if (!Considered(mode, g->colour, g->selected)) continue;
    if (!IsGraphicInRect(*g, left, top, right, bottom)) continue;
    int colour = View().gOutputMode == kOutputScreen ? g->colour : View().gDrawColours.graphics;
    WithColour(g, colour, [&] { DrawGraphic(*g); });
  }
  // The texts above have set their own font sizes, so the metrics are put back for whatever is
  // drawn next.
  ResetFontMetrics();
}

// ---- Keeping the view on the sheet ----

void AlignViewOriginX() {
  int unit = 2 * View().gGridStep.x;
  if (unit <= 0 || View().gViewOrigin.x == 0 || View().gViewOrigin.x % unit == 0) return;
  // Rounds up to the next multiple of two grid steps: with a step of 8, origin 50 becomes (50 / 16
  // + 1) * 16 = 64 and viewRight grows by 14, so the view keeps its width.
  int aligned = (View().gViewOrigin.x / unit + 1) * unit;
  View().gDrawState.viewRight += aligned - View().gViewOrigin.x;
  View().gViewOrigin.x = aligned;
}

void AlignViewOriginY() {
  int unit = 2 * View().gGridStep.y;
  if (unit <= 0 || View().gViewOrigin.y == 0 || View().gViewOrigin.y % unit == 0) return;
  int aligned = (View().gViewOrigin.y / unit + 1) * unit;
  // Has to precede the assignment below, which loses the old origin.
  View().gDrawState.viewBottom += aligned - View().gViewOrigin.y;
  View().gViewOrigin.y = aligned;
}

void ResetViewOriginIfFits() {
  DrawingState& s = View().gDrawState;
  if (s.visibleWidth == 0 || s.visibleHeight == 0) return;
  // The visible extent is clipped to the sheet: equal means the whole sheet
  // fits, and no scrolled origin is needed any more.
  if (s.visibleWidth >= View().gSheetExtent.width && View().gViewOrigin.x != 0) {
    // With the origin at 0 the far edge equals the visible width. Width and height are handled
    // apart, as the sheet may fit in one direction only.
    View().gViewOrigin.x = 0;
    s.viewRight = s.visibleWidth;
  }
  if (s.visibleHeight >= View().gSheetExtent.height && View().gViewOrigin.y != 0) {
    View().gViewOrigin.y = 0;
    s.viewBottom = s.visibleHeight;
  }
}
