/*
 * Paints the objects of the sheet and keeps the view within it. DrawPageObjects walks the record
 * lists in a fixed order, parts first and graphics last, so later kinds land on top of earlier
 * ones; it needs a target in gDrawDC. Both halves share gViewOrigin and the viewRight and
 * viewBottom edges: the scroll functions set them, and the paint uses them to skip what lies
 * outside. Code that moves the origin has to move the matching edge as well, or objects in view
 * are skipped.
 */
#include "schematic/symbols/sheet_drawing.h"

#include "schematic/model/junctions.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/shell/graphics_objects.h"
#include "schematic/shell/sheet_scroll.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/part_drawing.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

// Colour index of objects being placed or moved: they are drawn as ghosts
// by the editing tools, not by a paint.
constexpr int kMovingColour = 3;

// A page paint takes everything but the ghosts, selected or not; the other modes take just the
// selected objects, whatever their colour.
bool Considered(int mode, int colour, int selected) { return mode == kDrawPage ? colour != kMovingColour : selected != 0; }

// Edges count as inside: a box ending exactly at gViewOrigin.x is still drawn. The box has to come
// with its smaller coordinates first.
bool MeetsView(int left, int top, int right, int bottom) {
  return !(right < gViewOrigin.x || left > gDrawState.viewRight || bottom < gViewOrigin.y ||
           top > gDrawState.viewBottom);
}

// The colour an object is drawn in: on the screen its own, the disabled
// colour for a disabled object in its kind's colour; elsewhere its kind's
// colour, so that printed and exported pictures show neither selection nor
// custom colours.
int ShownColour(int colour, int normal, int slot, int disabled) {
  // A disabled object whose colour differs from normal, for instance because it is selected, keeps
  // that colour on the screen.
  if (gOutputMode != kOutputScreen) return slot;
  return disabled && colour == normal ? gDrawColours.disabled : colour;
}

// Sets a record's colour for one drawing call and puts it back.
template <typename Record, typename Draw>
void WithColour(Record* r, int colour, Draw draw) {
  // The draw callback is given no colour, so it travels in the record. It must be put back, since
  // Considered reads the same field at the next paint and would take a leftover value for the
  // object's own.
  int saved = r->colour;
  r->colour = colour;
  draw();
  r->colour = saved;
}

// Kinds 1, 2, 4, 5 and 6 pass; the caller must have ruled out a null symbol.
bool PartKindDrawn(const SymbolRecord* s) { return s->kind >= 1 && s->kind <= 6 && s->kind != 3; }

}  // namespace

void DrawPageObjects(int mode) {
  if (!gDrawDC) return;
  const int left = gViewOrigin.x;
  const int top = gViewOrigin.y;
  const int right = gDrawState.viewRight;
  const int bottom = gDrawState.viewBottom;

  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) {
    if (!Considered(mode, part->colour, part->selected)) continue;
    // This comes before the view test, so a part without its symbol is noted even when it lies
    // outside the view.
    if (!part->symbol) {
      NoteMissingPartSymbol(part->reference);
      continue;
    }
    if (!PartKindDrawn(part->symbol)) continue;
    if (!MeetsView(part->x + part->box.x1, part->y + part->box.y1, part->x + part->box.x2, part->y + part->box.y2))
      continue;
    int colour = ShownColour(part->colour, gDrawColours.parts, gDrawColours.parts, part->disabled);
    WithColour(part, colour, [&] { DrawPart(part, mode == kDrawPage ? kPartNormal : kPartOutline); });
  }

  WireRecord* wire = gWireListHead;
  for (int i = 0; wire && i < gWireCount; ++i, wire = wire->next) {
    if (!Considered(mode, wire->colour, wire->selected)) continue;
    if (mode == kDrawMovingImage && wire->rubberBand) continue;
    if (!WireOverlapsSpan(wire, left, top, right, bottom)) continue;
    DrawLineDelta(wire->x1, wire->y1, wire->dx, wire->dy,
                  ShownColour(wire->colour, gDrawColours.wires, gDrawColours.wires, wire->disabled));
  }

  JunctionRecord* dot = gJunctionListHead;
  for (int i = 0; dot && i < gJunctionCount; ++i, dot = dot->next) {
    if (!Considered(mode, dot->colour, dot->selected)) continue;
    if (!MeetsView(dot->x + dot->boxX1, dot->y + dot->boxY1, dot->x + dot->boxX2, dot->y + dot->boxY2)) continue;
    DrawJunction(dot->x, dot->y, ShownColour(dot->colour, gDrawColours.junctions, gDrawColours.junctions, dot->disabled));
  }

  SetFontVertical(0);
  // Half the height assumed for a label in the view test: with a scale of 2 and a grid step of 8,
  // a label at y 100 is taken to cover 84 to 116.
  const int band = gSymbolScale * gGridStep.y;
  NodeLabelRecord* label = gLabelListHead;
  for (int i = 0; label && i < gLabelCount; ++i, label = label->next) {
    if (!Considered(mode, label->colour, label->selected)) continue;
    if (!MeetsView(label->x, label->y - band, label->x + label->width, label->y + band)) continue;
    DrawNodeLabel(label, ShownColour(label->colour, gDrawColours.labels, gDrawColours.labels, label->disabled));
  }

  if (mode != kDrawMovingImage && gSubcktListHead) {
    // Blocks are frames around their members, drawn whatever is selected.
    SubcktRecord* block = gSubcktListHead->next;
    // The walk begins at the second record, so i starts at 1 to keep in step with a count that
    // includes the head.
    for (int i = 1; block && i < gSubcktCount; ++i, block = block->next) {
      int colour = block == gCurrentCircuit ? gDrawColours.highlight : gDrawColours.parts;
      if (gOutputMode != kOutputScreen) colour = gDrawColours.parts;
      DrawSubcktBlock(block, colour);
    }
  }

  TextRecord* text = gTextListHead;
  for (int i = 0; text && i < gTextCount; ++i, text = text->next) {
    if (!Considered(mode, text->colour, text->selected)) continue;
    if (!MeetsView(text->x + text->extentX1, text->y + text->extentY1, text->x + text->extentX2,
                   text->y + text->extentY2))
      continue;
    // Text is the one kind whose normal colour is its own, kept in the record; off the screen it
    // still falls back to the common text colour.
    int colour = ShownColour(text->colour, text->normalColour, gDrawColours.text, text->disabled);
    WithColour(text, colour, [&] { DrawTextObject(text); });
  }

  GraphicRecord* g = gGraphicListHead;
  for (int i = 0; g && i < gGraphicCount; ++i, g = g->next) {
    if (!Considered(mode, g->colour, g->selected)) continue;
    if (!IsGraphicInRect(*g, left, top, right, bottom)) continue;
    int colour = gOutputMode == kOutputScreen ? g->colour : gDrawColours.graphics;
    WithColour(g, colour, [&] { DrawGraphic(*g); });
  }
  ResetFontMetrics();
}

// ---- Keeping the view on the sheet ----

void ScrollViewToX(int x) {
  // Within the margin of either edge the view snaps to that edge. With a sheet from 0 to 1000, a
  // margin of 10 and 300 visible, x = 695 would end at 995, past 990, so the view becomes 700 to
  // 1000. The far edge is tested second and wins if both apply. The width serves as the coordinate
  // of the right edge, not as a distance from gSheetExtent.x.
  int margin = gDrawState.frameMarginX;
  gViewOrigin.x = x;
  if (x < gSheetExtent.x + margin) gViewOrigin.x = gSheetExtent.x;
  gDrawState.viewRight = gViewOrigin.x + gDrawState.visibleWidth;
  if (gSheetExtent.width - margin < gDrawState.viewRight) {
    gDrawState.viewRight = gSheetExtent.width;
    gViewOrigin.x = gSheetExtent.width - gDrawState.visibleWidth;
  }
  // Alignment comes after the snapping because that can leave the origin off the grid, and before
  // the scroll bar update so that the bar gets the final origin.
  AlignViewOriginX();
  UpdateHScrollPos();
}

void ScrollViewToY(int y) {
  int margin = gDrawState.frameMarginY;
  gViewOrigin.y = y;
  if (y < gSheetExtent.y + margin) gViewOrigin.y = gSheetExtent.y;
  gDrawState.viewBottom = gViewOrigin.y + gDrawState.visibleHeight;
  if (gSheetExtent.height - margin < gDrawState.viewBottom) {
    gDrawState.viewBottom = gSheetExtent.height;
    gViewOrigin.y = gSheetExtent.height - gDrawState.visibleHeight;
  }
  AlignViewOriginY();
  UpdateVScrollPos();
}

// A positive origin moves up to the next multiple of two grid steps: with a step of 8 the unit is
// 16, and 35 becomes (2 + 1) * 16 = 48. The right edge moves by the same 13, so the visible width
// stays the same. A grid step of zero or less leaves the view alone, which also avoids dividing by
// zero.
void AlignViewOriginX() {
  int unit = 2 * gGridStep.x;
  if (unit <= 0 || gViewOrigin.x == 0 || gViewOrigin.x % unit == 0) return;
  int aligned = (gViewOrigin.x / unit + 1) * unit;
  gDrawState.viewRight += aligned - gViewOrigin.x;
  gViewOrigin.x = aligned;
}

void AlignViewOriginY() {
  int unit = 2 * gGridStep.y;
  if (unit <= 0 || gViewOrigin.y == 0 || gViewOrigin.y % unit == 0) return;
  int aligned = (gViewOrigin.y / unit + 1) * unit;
  gDrawState.viewBottom += aligned - gViewOrigin.y;
  gViewOrigin.y = aligned;
}

// Each axis is handled by itself, so a sheet that fits only in width loses just its horizontal
// scroll. Scroll bars are not updated here.
void ResetViewOriginIfFits() {
  DrawingState& s = gDrawState;
  if (s.visibleWidth == 0 || s.visibleHeight == 0) return;
  // The visible extent is clipped to the sheet: equal means the whole sheet
  // fits, and no scrolled origin is needed any more.
  if (s.visibleWidth >= gSheetExtent.width && gViewOrigin.x != 0) {
    gViewOrigin.x = 0;
    s.viewRight = s.visibleWidth;
  }
  if (s.visibleHeight >= gSheetExtent.height && gViewOrigin.y != 0) {
    gViewOrigin.y = 0;
    s.viewBottom = s.visibleHeight;
  }
}
