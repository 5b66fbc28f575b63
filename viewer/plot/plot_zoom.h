// Zooming into a rectangle of the plots, back to automatic limits, and
// scrolling: the shared X axis left and right or to either end of the data,
// the left Y axis of one chosen plot up and down.
//
// Scrolling moves only axes whose limits the user or a zoom set, so that the
// automatic scaling of the next set-up cannot undo it.
#pragma once

namespace qv::viewer {

enum ScrollCode : int {
  kScrollLeft = 1,
  kScrollRight = 2,
  kScrollStartX = 3,
  kScrollEndX = 4,
  kScrollDown = 5,
  kScrollUp = 6,
  kScrollPreviousPlot = 7,
  kScrollNextPlot = 8,
};

// The Ctrl keys that scroll.
enum ScrollKey : int {
  kScrollKeyLeft,
  kScrollKeyRight,
  kScrollKeyHome,
  kScrollKeyEnd,
  kScrollKeyUp,
  kScrollKeyDown,
  kScrollKeyPageUp,
  kScrollKeyPageDown,
};

// Moves the axes by the code; after codes 1 to 6 the cursors are cleared
// and the plots drawn again, codes 7 and 8 only choose the scroll plot.
// 1 when something changed or a plot was chosen, else 0.
int ScrollPlots(int code);
// The View > Scroll items: the code runs only when its axis can scroll
// (X codes need user or zoom limits on the X axis, Y codes a scrollable
// plot). The result of ScrollPlots, 0 when it could not run.
int ScrollCommand(int code);
// A scroll key pressed with Ctrl: the result of the scroll, 0 when the key
// does nothing now (no axis to scroll, a draw under way).
int ScrollKeyPressed(ScrollKey key);
// The menu item of a scroll command (211 to 218) as its code; 0 for others.
int ScrollCodeOfMenu(int id);
// No plot is chosen for Y scrolling (the first scrollable one is taken on
// next use).
void ResetScrollPlot();

// Zooms into the rectangle with corners a and b in device units of the
// plot window (either order); 1 zoomed, 0 not ("Invalid zoom area" for a
// rectangle without width or height).
int ZoomPlotsToArea(int ax, int ay, int bx, int by);
// Automatic limits on every axis again.
void ZoomAllPlots();

}  // namespace qv::viewer
