#include "schematic/shell/rubber_box.h"

#include <algorithm>
#include <utility>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

namespace {

// The colour of a box that follows the mouse.
constexpr int kTrackingColour = 3;

// A fixed-size box is pushed back onto the sheet with its size kept: left
// and top first, so a box larger than the sheet ends against the right and
// bottom edges.
void ShiftOntoSheet(PlacementBox* box) {
  const SheetExtent& sheet = View().gSheetExtent;
  if (box->x1 < sheet.x) {
    box->x2 += sheet.x - box->x1;
    box->x1 = sheet.x;
  }
  if (box->y1 < sheet.y) {
    box->y2 += sheet.y - box->y1;
    box->y1 = sheet.y;
  }
  if (box->x2 > sheet.x + sheet.width) {
    box->x1 -= box->x2 - (sheet.x + sheet.width);
    box->x2 = sheet.x + sheet.width;
  }
  if (box->y2 > sheet.y + sheet.height) {
    box->y1 -= box->y2 - (sheet.y + sheet.height);
    box->y2 = sheet.y + sheet.height;
  }
}

// An area box is cut at the sheet edges, each corner on its own.
void CutToSheet(PlacementBox* box) {
  const SheetExtent& sheet = View().gSheetExtent;
  auto limit = [](std::int32_t* v, int low, int high) { *v = std::clamp<std::int32_t>(*v, low, high); };
  limit(&box->x1, sheet.x, sheet.x + sheet.width);
  limit(&box->x2, sheet.x, sheet.x + sheet.width);
  limit(&box->y1, sheet.y, sheet.y + sheet.height);
  limit(&box->y2, sheet.y, sheet.y + sheet.height);
}

}  // namespace

void DrawRubberBox(const PlacementBox& box) {
  qv::DrawTarget* dc = View().gDrawDC;
  if (!dc) return;
  if (box.x1 >= box.x2 || box.y1 >= box.y2) return;
  const DrawingState& s = View().gDrawState;
  if (box.x2 < View().gViewOrigin.x || box.x1 > s.viewRight) return;
  if (box.y2 < View().gViewOrigin.y || box.y1 > s.viewBottom) return;
  SetPen(View().gRubberBoxStyle, ScalePenWidth(1), box.colour);
  qv::BrushSpec previous = dc->Brush();
  dc->SetBrush({qv::BrushStyle::Null, previous.colour});
  int left, top, right, bottom;
  SchematicToDevice(box.x1, box.y1, &left, &top);
  SchematicToDevice(box.x2, box.y2, &right, &bottom);
  // One pixel more, so that the right and bottom edges show.
  dc->DrawRectangle({left, top, right + 1, bottom + 1});
  dc->SetBrush(previous);
}

void TrackRubberBox(PlacementBox* box) {
  box->colour = kTrackingColour;
  if (box->state == 1) box->state = 2;
  const int cx = View().gCursorPoint.x;
  const int cy = View().gCursorPoint.y;
  const int w = box->width;
  const int h = box->height;
  box->x2 = cx;
  box->y2 = cy;
  switch (box->kind) {
    case kBoxText: box->x1 = cx, box->y1 = cy - h, box->x2 = cx + w, box->y2 = cy; break;
    case kBoxLabel:
      box->x1 = cx, box->x2 = cx + w;
      box->y2 = cy + (View().gFontState.charHeightSch * 4) / 10;
      box->y1 = box->y2 - h;
      break;
    case kBoxCentred: box->x1 = cx - w / 2, box->y1 = cy - h / 2, box->x2 = cx + w / 2, box->y2 = cy + h / 2; break;
    case kBoxTextBox: box->x1 = cx, box->y1 = cy, box->x2 = cx + w, box->y2 = cy + h; break;
    case kBoxArea: {
      // The box spans from the press point to the cursor whichever way the
      // drag goes; the press point is kept apart, so a drag that turns back
      // past it still starts there.
      const SchPoint anchor = View().gAreaAnchor;
      box->x1 = std::min(anchor.x, cx);
      box->x2 = std::max(anchor.x, cx);
      box->y1 = std::min(anchor.y, cy);
      box->y2 = std::max(anchor.y, cy);
      break;
    }
    default: break;
  }
  if (box->kind == kBoxArea)
    CutToSheet(box);
  else
    ShiftOntoSheet(box);
  View().gSkipGhostErase = 0;
}

int UpdateRubberBox(void*, const SheetMouse&) {
  if (View().gPlacementBox.state == 0) return 0;
  TrackRubberBox(&View().gPlacementBox);
  CurrentShellWindows().RefreshSheetOverlays();
  return 1;
}

void EraseRubberBox() {
  if (View().gPlacementBox.state == 0) return;
  View().gPlacementBox.state = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void SetRubberBoxStyle(int style) { View().gRubberBoxStyle = style; }

void StartAreaBox() {
  PlacementBox& box = View().gPlacementBox;
  const SchPoint at = View().gCursorPoint;
  View().gAreaAnchor = at;
  box.x1 = box.x2 = at.x;
  box.y1 = box.y2 = at.y;
  box.colour = kTrackingColour;
  box.state = 1;
  box.kind = kBoxArea;
}
