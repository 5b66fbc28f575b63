/*
 * Lends the installed sheet target to the drawing code through gDrawDC for direct redraws. A
 * successful AcquireDrawingDC is paired with ReleaseDrawingDC; line drawing in between goes
 * through the pen and does nothing while gDrawDC is null.
 */
#include "schematic/symbols/part_drawing.h"

#include "common/draw_target.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

qv::DrawTarget* gSheetTarget = nullptr;

}  // namespace

void SetSheetDrawTarget(qv::DrawTarget* target) { gSheetTarget = target; }

int AcquireDrawingDC() {
  if (!gSheetTarget) return 0;
  gDrawDC = gSheetTarget;
  ApplyFontScale();
  ResetFontMetrics();
  SetOpaqueText(0);
  return 1;
}

void ReleaseDrawingDC() {
  ReleaseFont();
  gDrawDC = nullptr;
}

void DrawLineDelta(int x, int y, int dx, int dy, int colour) {
  if (!gDrawDC) return;
  SetPen(0, ScalePenWidth(1), colour);
  MoveToSchematic(x, y);
  LineToSchematic(x + dx, y + dy);
}

// The sheet is not drawn yet by this program: nothing to refresh.
void RedrawPart(PartRecord*) {}
