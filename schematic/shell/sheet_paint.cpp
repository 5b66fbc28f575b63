#include "schematic/shell/sheet_paint.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/node_number_display.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/rubber_band.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_scroll.h"
#include "schematic/shell/wire_tools.h"

namespace {

void DrawStateOverlay() {
  switch (View().gEditState) {
    case 20: PaintPasteGhost(); break;
    case 35:
      DrawPageObjects(2);
      PaintRubberBand();
      break;
    default:
      DrawPendingPartGhost(0);
      PaintWireStroke();
      PaintWireGhost();
      PaintRubberBand();
      PaintGraphicGhost();
      break;
  }
}

}  // namespace

void PaintSheetPage(qv::DrawTarget* dc, int right, int bottom, int mode) {
  View().gDrawDC = dc;
  SetOutputMapping(right, bottom, mode);
  SetZoomLevel();
  // The cursor point and a pending scroll belong to the window; a printed
  // or exported page leaves them to the window's next paint.
  const bool screen = mode == kOutputScreen;
  if (screen && View().gCursorPending) {
    int x = View().gScrollTarget.x, y = View().gScrollTarget.y;
    SnapToGrid(&x, &y);
    View().gCursorPoint = {x, y};
    CentreViewOnCursor();
    View().gCursorPending = 0;
  }
  if (screen && View().gScrollPending) {
    ScrollViewToX(View().gScrollTarget.x);
    ScrollViewToY(View().gScrollTarget.y);
    View().gScrollPending = 0;
  }
  // A printed or exported picture has its own geometry: the window's scroll
  // bars stay as they are.
  if (screen) UpdateScrollBars();
  DrawSheetFrame();
  BeginPageTexts();
  DrawPageObjects(0);
  DrawNodeNumbers();
  EndPageTexts();
  if (screen) ResetCursorToViewCentre();
  ReleasePen();
  ReleaseFont();
  View().gDrawDC = nullptr;
}

void PaintSheetOverlays(qv::DrawTarget* dc) {
  View().gDrawDC = dc;
  CreateDrawingFont();
  if (View().gPlacementBox.state != 0) DrawRubberBox(View().gPlacementBox);
  DrawStateOverlay();
  ReleasePen();
  ReleaseFont();
  View().gDrawDC = nullptr;
}

void PaintSheet(qv::DrawTarget* dc, int, int, int right, int bottom, int mode) {
  // A printed or exported page has its own size, zoom and colours: the
  // window's view, which the mouse and the tools read until its next paint
  // (a print that fails brings none), stays as it was.
  SchematicView& view = View();
  const int outputMode = view.gOutputMode;
  const ScalePair drawScale = view.gDrawScale;
  const SchPoint viewOrigin = view.gViewOrigin;
  const DrawColourSlots colours = view.gDrawColours;
  const DrawingState drawState = view.gDrawState;
  const FontState fontState = view.gFontState;
  const int zoomPercent = view.gZoomPercent;
  PaintSheetPage(dc, right, bottom, mode);
  PaintSheetOverlays(dc);
  if (mode == kOutputScreen) return;
  view.gOutputMode = outputMode;
  view.gDrawScale = drawScale;
  view.gViewOrigin = viewOrigin;
  view.gDrawColours = colours;
  view.gDrawState = drawState;
  view.gFontState = fontState;
  view.gZoomPercent = zoomPercent;
}
