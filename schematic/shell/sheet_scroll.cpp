/*
 * Keeps two things in step for each axis: the stretch of sheet in view, as an origin and a far
 * edge in sheet units, and a scroll bar that counts in coarser steps. UpdateBar chooses step and
 * range from sheet, window and grid; UpdatePosition derives the bar position from the origin;
 * Scroll goes the other way, from a command to a position and on to the origin. Count, step and
 * maximum stay in gScrollState between calls, so the other two work with what UpdateBar last
 * stored. Edge scrolling adds a timer whose ticks become line commands.
 */
#include "schematic/shell/sheet_scroll.h"

#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/shell_windows.h"

namespace {

// One axis of the view into the sheet.
struct Axis {
  int index;
  // These two point into the view, so Scroll moves the view by writing through them. The other
  // fields are copies taken by MakeAxis, so make a new Axis for each operation instead of keeping
  // one.
  int* origin;
  int* farEdge;
  int visible;
  int sheetStart;
  int sheetEnd;
  int grid;
};

Axis MakeAxis(int index) {
  if (index == kScrollHorizontal)
    return {index,
            &View().gViewOrigin.x,
            &View().gDrawState.viewRight,
            View().gDrawState.visibleWidth,
            View().gSheetExtent.x,
            View().gSheetExtent.x + View().gSheetExtent.width,
            View().gGridStep.x};
  return {index,
          &View().gViewOrigin.y,
          &View().gDrawState.viewBottom,
          View().gDrawState.visibleHeight,
          View().gSheetExtent.y,
          View().gSheetExtent.y + View().gSheetExtent.height,
          View().gGridStep.y};
}

void UpdatePosition(const Axis& a) {
  ScrollState& s = View().gScrollState[a.index];
  int origin = *a.origin;
  int position = s.position;
  // With two positions or fewer the old position is kept unless the origin is 0; the corrections
  // below then settle it.
  if (s.count > 2) {
    position = s.step > 0 ? origin / s.step : 0;
  } else if (origin == 0) {
    position = 0;
  }
  // A view slightly off the start must not show as 0, or Scroll would see no change on a line up
  // and never bring it back. With step 30, origin 15 divides to 0 and becomes 1.
  if (position == 0 && origin > 0) position = 1;
  if (position > s.maximum) position = s.maximum;
  if (*a.farEdge >= a.sheetEnd) position = s.maximum;
  s.position = position;
}

void UpdateBar(const Axis& a) {
  // The visible extent is a divisor further down.
  if (a.visible == 0) return;
  ScrollState& s = View().gScrollState[a.index];
  int overflow = (a.sheetEnd - a.sheetStart) - a.visible;
  int g = a.grid > 0 ? a.grid : 1;
  if (overflow <= 0) {
    // Count and step keep their old values here; the zero maximum makes UpdatePosition cut a
    // positive position down to 0.
    s.maximum = 0;
  } else {
    int n = overflow / g;
    if (n < 3) {
      s.count = 2;
      s.maximum = 1;
      s.step = g;
    } else if (n <= 4) {
      s.count = n;
      s.maximum = n - 1;
      s.step = g;
    } else {
      // Long overflows get about 16 positions per window length, with a step of whole grid units.
      // Overflow 1000, 400 visible, grid 10: k is 2, count 32, units 31 / 10 = 3, step 30; count
      // is then recomputed as 33 and maximum is 32.
      int k = overflow / a.visible;
      if (k < 1) k = 1;
      s.count = 16 * k;
      int units = (overflow / s.count) / g;
      if (units < 1) units = 1;
      s.step = units * g;
      s.count = overflow / s.step;
      s.maximum = s.count - 1;
    }
  }
  bool redraw = true;
  if (s.maximum < 0 || Doc().gZoomLevel == kZoomFitPage) {
    s.maximum = 0;
    redraw = false;
  }
  // Runs after the range is settled, because it clamps to the new maximum.
  UpdatePosition(a);
  CurrentShellWindows().SetScrollBar(a.index, s.maximum, s.position, redraw);
}

int Scroll(const Axis& a, int code, int thumb) {
  ScrollState& s = View().gScrollState[a.index];
  int old = s.position;
  int position = old;
  bool forward = false;
  switch (code) {
    case kScrollLineUp: position = old - 1; break;
    case kScrollLineDown:
      position = old + 1;
      forward = true;
      break;
    // A page is a quarter of the positions: with count 33 and step 30, 8 positions or 240 units.
    // Below 4 the quarter would be 0, so a page becomes one line.
    case kScrollPageUp: position = s.count > 3 ? old - s.count / 4 : old - 1; break;
    case kScrollPageDown:
      position = s.count >= 4 ? old + s.count / 4 : old + 1;
      forward = true;
      break;
    case kScrollThumbPosition:
      position = thumb;
      // Set before the early return below, so the bar gets the released position even if the view
      // does not move.
      CurrentShellWindows().SetScrollPosition(a.index, thumb);
      break;
    default: return 0;  // thumb tracking scrolls only when the thumb is let go
  }
  if (position < 0) position = 0;
  if (position > s.maximum) position = s.maximum;
  if (position == old) return 0;

  int origin = s.step * position;
  if (origin < a.sheetStart + s.step) {
    origin = a.sheetStart;
    position = 0;
  }
  int farEdge = origin + a.visible;
  // The last position means the end of the sheet, which step times position may not reach. In the
  // example of UpdateBar, 30 * 32 is 960 while the end needs origin 1000.
  if (farEdge > a.sheetEnd || position == s.maximum) {
    farEdge = a.sheetEnd;
    origin = a.sheetEnd - a.visible;
  }
  // Only a forward move jumps to the maximum; on the way back the smaller position is kept.
  if (forward && farEdge >= a.sheetEnd) position = s.maximum;
  *a.origin = origin;
  *a.farEdge = farEdge;
  s.position = position;
  CurrentShellWindows().SetScrollPosition(a.index, position);
  InvalidateSheet();
  View().gSkipGhostErase = 1;
  return 1;
}

}  // namespace

void UpdateScrollBars() {
  UpdateBar(MakeAxis(kScrollHorizontal));
  UpdateBar(MakeAxis(kScrollVertical));
}

// Moves the thumb only; the range stays as UpdateBar last set it.
void UpdateHScrollPos() {
  Axis a = MakeAxis(kScrollHorizontal);
  UpdatePosition(a);
  CurrentShellWindows().SetScrollPosition(a.index, View().gScrollState[a.index].position);
}

void UpdateVScrollPos() {
  Axis a = MakeAxis(kScrollVertical);
  UpdatePosition(a);
  CurrentShellWindows().SetScrollPosition(a.index, View().gScrollState[a.index].position);
}

int OnHScroll(int code, int thumbPosition) { return Scroll(MakeAxis(kScrollHorizontal), code, thumbPosition); }
int OnVScroll(int code, int thumbPosition) { return Scroll(MakeAxis(kScrollVertical), code, thumbPosition); }

int CursorAtViewEdge() {
  int x0 = View().gViewOrigin.x, y0 = View().gViewOrigin.y;
  int r = View().gDrawState.viewRight, b = View().gDrawState.viewBottom;
  int gx = View().gGridStep.x, gy = View().gGridStep.y;
  int x = View().gCursorPoint.x, y = View().gCursorPoint.y;
  // An edge counts only while sheet remains beyond it, so scrolling ends at the sheet's border. In
  // a corner the horizontal edges win, being tested first.
  if (r - gx <= x && x <= r && r < View().gSheetExtent.x + View().gSheetExtent.width) return kEdgeRight;
  if (x0 <= x && x <= x0 + gx && View().gSheetExtent.x < x0) return kEdgeLeft;
  if (b - gy <= y && y <= b && b < View().gSheetExtent.y + View().gSheetExtent.height) return kEdgeBottom;
  if (y0 <= y && y <= y0 + gy && View().gSheetExtent.y < y0) return kEdgeTop;
  return kEdgeNone;
}

namespace {

void StopEdgeTimer() {
  CurrentShellWindows().StopEdgeScrollTimer();
  // The timer can stop on a tick, without a mouse move, so the idle state gets its arrow back
  // here.
  if (View().gEditState == -1) CurrentShellWindows().SetSheetCursor(SheetCursor::Arrow);
  View().gEdgeScrollEdge = kEdgeNone;
}

}  // namespace

int UpdateEdgeScroll() {
  int edge = CursorAtViewEdge();
  if (edge == kEdgeNone) {
    if (View().gEdgeScrollEdge != kEdgeNone) StopEdgeTimer();
    View().gEdgeScrollEdge = kEdgeNone;
    return 0;
  }
  // Moving along the same edge leaves the running timer alone.
  if (edge == View().gEdgeScrollEdge) return 1;
  if (View().gEdgeScrollEdge != kEdgeNone) CurrentShellWindows().StopEdgeScrollTimer();
  CurrentShellWindows().StartEdgeScrollTimer();
  CurrentShellWindows().SetSheetCursor(edge == kEdgeRight || edge == kEdgeLeft ? SheetCursor::SizeWestEast
                                                                                : SheetCursor::SizeNorthSouth);
  View().gEdgeScrollEdge = edge;
  return 1;
}

int OnEdgeScrollTimer() {
  int x = 0, y = 0;
  // The pointer may rest while the sheet scrolls under it, so its sheet point is worked out afresh
  // at each tick.
  if (CurrentShellWindows().PointerPosition(&x, &y)) SetCursorPointFromDevice(x, y);
  int edge = CursorAtViewEdge();
  // A different edge also stops the timer; the next mouse move with edge scrolling on starts it
  // for the new edge.
  if (edge != kEdgeNone && edge == View().gEdgeScrollEdge) return edge;
  StopEdgeTimer();
  return 0;
}

void ScrollTowardsEdge(int edge) {
  switch (edge) {
    case kEdgeRight: OnHScroll(kScrollLineDown, 0); break;
    case kEdgeTop: OnVScroll(kScrollLineUp, 0); break;
    case kEdgeLeft: OnHScroll(kScrollLineUp, 0); break;
    case kEdgeBottom: OnVScroll(kScrollLineDown, 0); break;
    default: break;
  }
}

void ScrollViewToX(int x) {
  int margin = View().gDrawState.frameMarginX;
  View().gViewOrigin.x = x;
  const bool nearEdge = x < View().gSheetExtent.x + margin;
  if (nearEdge) View().gViewOrigin.x = View().gSheetExtent.x;
  View().gDrawState.viewRight = View().gViewOrigin.x + View().gDrawState.visibleWidth;
  // A view put against the near edge stays there: on a sheet less than a
  // margin wider than the window the far edge would pull it off the corner
  // asked for (a file opened at its corner would show, and be saved,
  // scrolled by a grid step).
  if (!nearEdge && View().gSheetExtent.width - margin < View().gDrawState.viewRight) {
    // On a sheet 1100 wide from 0, with margin 20 and 400 visible, x = 690 puts the right edge at
    // 1090, past 1080, so the view becomes 700 to 1100.
    View().gDrawState.viewRight = View().gSheetExtent.width;
    View().gViewOrigin.x = View().gSheetExtent.width - View().gDrawState.visibleWidth;
  }
  AlignViewOriginX();
  // Comes last because it reads the final origin and right edge.
  UpdateHScrollPos();
}

// Mirrors ScrollViewToX step by step, so a change to one belongs in both.
void ScrollViewToY(int y) {
  int margin = View().gDrawState.frameMarginY;
  View().gViewOrigin.y = y;
  const bool nearEdge = y < View().gSheetExtent.y + margin;
  if (nearEdge) View().gViewOrigin.y = View().gSheetExtent.y;
  View().gDrawState.viewBottom = View().gViewOrigin.y + View().gDrawState.visibleHeight;
  if (!nearEdge && View().gSheetExtent.height - margin < View().gDrawState.viewBottom) {
    View().gDrawState.viewBottom = View().gSheetExtent.height;
    View().gViewOrigin.y = View().gSheetExtent.height - View().gDrawState.visibleHeight;
  }
  AlignViewOriginY();
  UpdateVScrollPos();
}
