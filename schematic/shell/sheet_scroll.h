// Scrolling the drawing window: the scroll bars' ranges and positions from
// the view into the sheet, scroll bar commands, and scrolling by itself
// while the cursor rests at an edge of the view during a drawing tool.
#pragma once

// Scroll bar commands (the classic scroll codes).
enum ScrollCode {
  kScrollLineUp = 0,  // line left on the horizontal bar
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEnd = 8,
};

// Edges of the view (the edge scrolling timer's code).
enum ViewEdge { kEdgeNone = 0, kEdgeRight = 1, kEdgeTop = 2, kEdgeLeft = 3, kEdgeBottom = 4 };

// The interval of the edge scrolling timer.
constexpr int kEdgeScrollIntervalMs = 2000;

// Recomputes both scroll bars from the sheet and the visible extent (nothing
// for an axis whose visible extent is 0; at Fit Page both are hidden).
void UpdateScrollBars();
// The scroll position from the view origin.
void UpdateHScrollPos();
void UpdateVScrollPos();
// A scroll bar command: 1 when the view moved (it is then repainted).
int OnHScroll(int code, int thumbPosition);
int OnVScroll(int code, int thumbPosition);

// The edge of the view the cursor point rests on (within one grid step)
// while the sheet goes on behind it; kEdgeNone otherwise.
int CursorAtViewEdge();
// Each mouse move while edge scrolling is on: starts the timer for the edge
// the cursor rests on (1), or stops it (0).
int UpdateEdgeScroll();
// A timer tick: the edge to scroll towards, or 0 (the timer then stops).
int OnEdgeScrollTimer();
// One scroll line towards an edge.
void ScrollTowardsEdge(int edge);
// The view origin x becomes x, kept on the sheet (a view that would pass an
// edge of the sheet by less than the frame margin is put against it) and
// aligned; the scroll bar follows. ScrollViewToY likewise.
void ScrollViewToX(int x);
void ScrollViewToY(int y);
