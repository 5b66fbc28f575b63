// Zoom: how many device units one schematic unit takes. The current page's
// level is a small code (gZoomLevel); a change of level only records the new
// level and the point to keep in the middle, and the next paint applies it.
#pragma once

// Zoom level codes.
enum ZoomLevelCode {
  kZoom400 = 1,
  kZoom200 = 2,
  kZoom150 = 3,
  kZoom100 = 4,
  kZoom80 = 5,
  kZoomFitPage = 6,
  kZoomFitAll = 7,
  kZoom50 = 8,
  kZoom25 = 16,
  kZoom16 = 25,
  kZoom12 = 32,
};

// Applies gZoomLevel to the drawing state (called at the start of every
// paint): zoom factors, view extents, the status bar's zoom field.
void SetZoomLevel();
// The level one step in or out from a level (the same level at the ends).
int ZoomInLevel(int level);
int ZoomOutLevel(int level);
// The level whose scale best fits m device units per schematic unit.
int ZoomLevelForScale(double m);

// View > Zoom In / Zoom Out / Fit Page / All / 100% and the zoom box.
void ZoomIn();
void ZoomOut();
void ZoomFitPage();
void ZoomAll();
void Zoom100();
void ZoomToArea();
// Takes the single selected object's reference point, or the middle of a
// completed placement box, as the point to keep in the middle: 1, or 0 when
// there is neither.
int KeepViewCentre();
