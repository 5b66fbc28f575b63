// Drawing of parts with their pins and texts, wires and elbow lines, and the
// drawing window's device for direct redraws of single objects.
#pragma once

#include <string>
#include <vector>

namespace qv {
class DrawTarget;
}

struct PartRecord;

// Pin circle unit in schematic units: an inverted pin's circle has this
// radius, its line stops two units short of the inner end.
constexpr int kPinCircleUnit = 4;

// The drawing window's target for direct redraws (an object selected or
// changed is drawn at once, without a full paint). The program installs it
// with its window; null (the default) means there is no window to draw on.
// The target comes with the drawing's redrawer (object_drawing.h), which the
// objects of the model ask for those redraws (object_redraw.h).
void SetSheetDrawTarget(qv::DrawTarget* target);
// Puts the drawing window's target into gDrawDC and prepares its font and
// text background; 0 when there is no window. The output mode stays what the
// last paint set.
int AcquireDrawingDC();
// Gives the target back: gDrawDC is null afterwards.
void ReleaseDrawingDC();

// A wire: a solid line of the nominal width 1 from (x, y) by (dx, dy),
// schematic units.
void DrawLineDelta(int x, int y, int dx, int dy, int colour);
// A line with one bend: kind 1 goes along x first, kind 2 along y first;
// other kinds draw nothing.
void DrawElbowLine(int x1, int y1, int x2, int y2, int kind, int colour);
// The same on x1, y1, x2, y2; other kinds only set the pen and move to the
// first point.
void DrawElbowConnector(const int points[4], int kind, int colour);

// How DrawPart draws a part.
enum PartDrawFlag {
  kPartNormal = 0,
  kPartOutline = 1,        // no symbol texts, no pin texts (selections being moved)
  kPartWithPinIndex = 2,   // pin positions numbered (the symbol editor's preview)
};
// One part in its own colour: its symbol's draw commands, then its pins. A
// part without a symbol is noted for ReportMissingPartSymbols and skipped.
void DrawPart(PartRecord* part, int flag);
// The pins of one part: lines, inversion circles, connection squares on the
// screen, and (unless outlined) pin names and numbers.
void DrawPartPins(PartRecord* part, int flag);
// Draws one part at once on the drawing window (after a selection change);
// nothing when there is no window.
void RedrawPart(PartRecord* part);

// Parts found without a symbol while drawing. A message box inside a paint
// would make another paint, so drawing only notes them; whoever ran the
// paint calls ReportMissingPartSymbols once it is over. Each part reference
// is reported once per run.
void NoteMissingPartSymbol(const char* reference);
// Shows the error box for the parts noted since the last report that were
// not reported before; returns how many it named.
int ReportMissingPartSymbols();
// The references noted and not yet reported (tests).
const std::vector<std::string>& PendingMissingPartSymbols();
