/*
 * Keeps one shared point, View().gCursorPoint, in step with the mouse, the status bar and the
 * view. Mouse moves come in as device coordinates, are converted and snapped to the grid, and
 * reach the status bar only when the snapped point changes. The other functions go the opposite
 * way, placing the point, the pointer or the view from schematic coordinates.
 */
#include "schematic/shell/cursor_position.h"

#include <cstdio>

#include "common/message_box.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/sheet_frame.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/shell/sheet_scroll.h"
#include "schematic/shell/shell_windows.h"

bool SetCursorPointFromDevice(int x, int y) {
  int sx = 0, sy = 0;
  DeviceToSchematic(x, y, &sx, &sy);
  SnapToGrid(&sx, &sy);
  if (sx == View().gCursorPoint.x && sy == View().gCursorPoint.y) return false;
  View().gCursorPoint = {sx, sy};
  return true;
}

void TrackCursorPosition(int x, int y) {
  if (!View().gPaintEnabled) return;
  if (SetCursorPointFromDevice(x, y)) ShowCursorPosition();
}

std::string CursorPositionText() {
  if (Doc().gBorderStyle == 1) {
    // Divided as doubles to keep the fraction: 240 / 160 gives 1.50, where integers would give 1.
    double zx = View().gCursorPoint.x / static_cast<double>(kZoneSize);
    double zy = View().gCursorPoint.y / static_cast<double>(kZoneSize);
    char letters[16];
    FormatGridColumn(zx, letters);
    return qv::FormatMessage(kStatusTextSize, "  %.2f(%s):%5.2f", zx, letters, zy);
  }
  return qv::FormatMessage(kStatusTextSize, "  %d,%d", View().gCursorPoint.x, View().gCursorPoint.y);
}

void ShowCursorPosition() { SetStatusText(0, CursorPositionText().c_str(), -1); }

// The status bar is left to the caller. The point is stored before the pointer moves, so a mouse
// move that snaps back to it counts as no change.
void MoveCursorTo(int x, int y) {
  SnapToGrid(&x, &y);
  if (x == View().gCursorPoint.x && y == View().gCursorPoint.y) return;
  View().gCursorPoint = {x, y};
  int dx = 0, dy = 0;
  SchematicToDevice(x, y, &dx, &dy);
  CurrentShellWindows().MovePointer(dx, dy);
}

void CentreCursorInView() {
  MoveCursorTo(View().gViewOrigin.x + View().gDrawState.visibleWidth / 2 + View().gGridStep.x,
               View().gViewOrigin.y + View().gDrawState.visibleHeight / 2 + View().gGridStep.y);
  ShowCursorPosition();
}

void ResetCursorToViewCentre() {
  View().gCursorPoint = {View().gViewOrigin.x + View().gDrawState.visibleWidth / 2 + View().gGridStep.x,
                  View().gViewOrigin.y + View().gDrawState.visibleHeight / 2 + View().gGridStep.y};
  ShowCursorPosition();
}

// Half the view is rounded down to whole grid steps, so the scroll target keeps the cursor's
// alignment to the grid. With a width of 810, a step of 20 and the cursor at 1000, the half is
// 405, rounded to 400, and the view goes to 600. A step of zero or less counts as 1, which avoids
// a division by zero.
void CentreViewOnCursor() {
  int gx = View().gGridStep.x > 0 ? View().gGridStep.x : 1;
  int gy = View().gGridStep.y > 0 ? View().gGridStep.y : 1;
  ScrollViewToX(View().gCursorPoint.x - (View().gDrawState.visibleWidth / 2 / gx) * gx);
  ScrollViewToY(View().gCursorPoint.y - (View().gDrawState.visibleHeight / 2 / gy) * gy);
}
