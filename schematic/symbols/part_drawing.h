// Drawing of parts with their pins and texts, and the drawing window's
// device for direct redraws of single objects.
#pragma once

namespace qv {
class DrawTarget;
}

struct PartRecord;

// The drawing window's target for direct redraws (an object selected or
// changed is drawn at once, without a full paint). The program installs it
// with its window; null (the default) means there is no window to draw on.
void SetSheetDrawTarget(qv::DrawTarget* target);
// Puts the drawing window's target into gDrawDC and prepares its font and
// text background; 0 when there is no window.
int AcquireDrawingDC();
// Gives the target back: gDrawDC is null afterwards.
void ReleaseDrawingDC();

// A wire: a solid line of the nominal width 1 from (x, y) by (dx, dy),
// schematic units.
void DrawLineDelta(int x, int y, int dx, int dy, int colour);

// Redraws one part at once on the drawing window (after a selection change).
void RedrawPart(PartRecord* part);
