/*
 * Keeps the page's zoom level, steps it, and turns it into the factors used for drawing. The
 * commands only store a new level code, choose a scroll target where the view should stay centred,
 * and ask for a redraw; SetZoomLevel later derives the factors, extents and status text from the
 * code. Level, view origin, scroll target and placement box are shared through Doc() and View().
 */
#include "schematic/drawing/zoom.h"

#include <cstdio>
#include <cstdlib>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"

namespace {

// The status bar field that shows the zoom.
constexpr int kZoomStatusField = 4;

// The drawing state holds the reciprocal of scale, while percent is only the number shown, so
// 0.125 reads as 12%.
struct FixedLevel {
  int code;
  double scale;  // device units per schematic unit
  int percent;
};

constexpr FixedLevel kFixedLevels[] = {
    {kZoom400, 4.0, 400}, {kZoom200, 2.0, 200},  {kZoom150, 1.5, 150}, {kZoom100, 1.0, 100},
    {kZoom80, 0.75, 80},  {kZoom50, 0.5, 50},    {kZoom25, 0.25, 25},  {kZoom16, 0.16, 16},
    {kZoom12, 0.125, 12},
};

const FixedLevel* FindFixedLevel(int code) {
  for (const FixedLevel& level : kFixedLevels)
    if (level.code == code) return &level;
  return nullptr;
}

// Cuts the percentage to whole tens and adds ten: a zoom of 3.0 schematic units per device unit
// gives 33, then 3, then 40. The result is at least 10 for a positive zoom.
int FitPercent(double zoom) { return (static_cast<int>(100.0 / zoom) / 10 + 1) * 10; }

// Keeps the view's middle, or the selected object, in the middle after a
// step in or out.
void CentreAfterStep() {
  // The origin and visible size still describe the view before the step, as the new level is not
  // applied yet. With origin 100 and visible width 400 the target is 300.
  if (!KeepViewCentre()) {
    View().gScrollTarget.x = View().gViewOrigin.x + View().gDrawState.visibleWidth / 2;
    View().gScrollTarget.y = View().gViewOrigin.y + View().gDrawState.visibleHeight / 2;
  }
  RedrawSheet();
}

}  // namespace

void SetZoomLevel() {
  DrawingState& s = View().gDrawState;
  if (const FixedLevel* level = FindFixedLevel(Doc().gZoomLevel)) {
    // Zoom factors count schematic units per device unit, the inverse of scale: 400% has scale 4.0
    // and factor 0.25.
    s.zoomX = s.zoomY = 1.0 / level->scale;
    View().gZoomPercent = level->percent;
  } else if (Doc().gZoomLevel == kZoomFitPage || Doc().gZoomLevel == kZoomFitAll) {
    // A window without client area (minimised) keeps the zoom it had.
    if (s.clientWidth > 0 && s.clientHeight > 0) {
      double zx = static_cast<double>(View().gSheetExtent.width) / s.clientWidth;
      double zy = static_cast<double>(View().gSheetExtent.height) / s.clientHeight;
      // The larger ratio wins so that the whole sheet fits without distortion. A 2000 by 1000
      // sheet in a 1000 by 800 window has ratios 2.0 and 1.25 and uses 2.0 for both. Fit Page
      // skips this and scales each axis on its own.
      if (Doc().gZoomLevel == kZoomFitAll) zx = zy = zx > zy ? zx : zy;
      s.zoomX = zx;
      s.zoomY = zy;
      // A fitted sheet starts at the window's corner, so an earlier scroll position must go.
      View().gViewOrigin = {0, 0};
      View().gZoomPercent = FitPercent(zx);
    }
  }
  UpdateViewExtents();
  // The field tells the zoom of the window; a page printed or exported at
  // its own zoom leaves it as it is.
  if (View().gOutputMode != kOutputScreen) return;
  char text[32];
  if (Doc().gZoomLevel == kZoomFitPage)
    std::snprintf(text, sizeof text, "Page");
  else if (Doc().gZoomLevel == kZoomFitAll)
    std::snprintf(text, sizeof text, "All");
  else
    std::snprintf(text, sizeof text, "%d%%", View().gZoomPercent);
  SetStatusText(kZoomStatusField, text, 0);
}

int ZoomInLevel(int level) {
  // Codes rise as the scale falls, so the smallest code is the closest zoom and ends the steps
  // inward.
  if (level <= kZoom400) return level;
  switch (level) {
    case kZoom12: return kZoom16;
    case kZoom16: return kZoom25;
    case kZoom50:
    case kZoomFitPage:
    case kZoomFitAll: return kZoom80;
    case kZoom80: return kZoom100;
    case kZoom100: return kZoom150;
    case kZoom150: return kZoom200;
    // Halving serves the remaining codes: kZoom200 (2) gives kZoom400 (1), and kZoom25 (16) gives
    // kZoom50 (8).
    default: return level / 2;
  }
}

int ZoomOutLevel(int level) {
  if (level >= kZoom12) return level;
  switch (level) {
    case kZoom200: return kZoom150;
    case kZoom150: return kZoom100;
    case kZoom100: return kZoom80;
    case kZoom80: return kZoom50;
    case kZoomFitPage:
    case kZoomFitAll: return kZoom25;
    case kZoom25: return kZoom16;
    case kZoom16: return kZoom12;
    // Doubling covers kZoom400 (1) to kZoom200 (2) and kZoom50 (8) to kZoom25 (16).
    default: return level * 2;
  }
}

// The tests run from large to small, so the first one met is the largest listed scale not above m.
// For example, 1.7 gives kZoom150; anything below 0.25 gives kZoom12.
int ZoomLevelForScale(double m) {
  if (m >= 4.0) return kZoom400;
  if (m >= 2.0) return kZoom200;
  if (m >= 1.5) return kZoom150;
  if (m >= 1.0) return kZoom100;
  if (m >= 0.75) return kZoom80;
  if (m >= 0.5) return kZoom50;
  if (m >= 0.25) return kZoom25;
  return kZoom12;
}

void ZoomIn() {
  int level = ZoomInLevel(Doc().gZoomLevel);
  // At the last level nothing is stored or redrawn, and the scroll target stays as it was.
  if (level == Doc().gZoomLevel) return;
  Doc().gZoomLevel = static_cast<std::int16_t>(level);
  CentreAfterStep();
}

void ZoomOut() {
  int level = ZoomOutLevel(Doc().gZoomLevel);
  if (level == Doc().gZoomLevel) return;
  Doc().gZoomLevel = static_cast<std::int16_t>(level);
  CentreAfterStep();
}

void ZoomFitPage() {
  Doc().gZoomLevel = kZoomFitPage;
  RedrawSheet();
}

void ZoomAll() {
  Doc().gZoomLevel = kZoomFitAll;
  RedrawSheet();
}

void Zoom100() {
  Doc().gZoomLevel = kZoom100;
  RedrawSheet();
}

void ZoomToArea() {
  const PlacementBox& box = View().gPlacementBox;
  // A box without width or height would divide by zero below, so it changes nothing.
  if (box.x1 == box.x2 || box.y1 == box.y2) return;
  // A box dragged up or to the left has its corners the other way round.
  float rx = static_cast<float>(View().gDrawState.clientWidth) / static_cast<float>(std::abs(box.x2 - box.x1));
  float ry = static_cast<float>(View().gDrawState.clientHeight) / static_cast<float>(std::abs(box.y2 - box.y1));
  // The smaller ratio keeps both sides of the box in view. A 400 by 400 box in an 800 by 600
  // window gives 2.0 and 1.5, hence kZoom150.
  Doc().gZoomLevel = static_cast<std::int16_t>(ZoomLevelForScale(rx < ry ? rx : ry));
  View().gScrollTarget.x = (box.x1 + box.x2) / 2;
  View().gScrollTarget.y = (box.y1 + box.y2) / 2;
  // The box is used up here; KeepViewCentre takes a box only in state 2, so later steps no longer
  // centre on it.
  View().gPlacementBox.state = 0;
  View().gEditState = -1;
  RedrawSheet();
}

int KeepViewCentre() {
  int x;
  int y;
  // A selected object comes before the placement box when both are present.
  if (GetSelectedObjectPosition(&x, &y)) {
    View().gScrollTarget = {x, y};
    return 1;
  }
  if (View().gPlacementBox.state == 2) {
    View().gScrollTarget.x = (View().gPlacementBox.x1 + View().gPlacementBox.x2) / 2;
    View().gScrollTarget.y = (View().gPlacementBox.y1 + View().gPlacementBox.y2) / 2;
    return 1;
  }
  return 0;
}
