// Rendering the current page: for the drawing window, the printer, metafile
// pictures and bitmaps.
//
// On the screen the page is drawn once into a picture that the window keeps;
// the marks that follow the mouse (the rubber box, ghosts of objects being
// placed or moved) are drawn over a copy of that picture at every paint, so
// moving them never draws the page again.
#pragma once

namespace qv {
class DrawTarget;
}

// The page: drawing set-up for the output mode, zoom, pending centring or
// scroll, scroll bars (screen only), sheet frame, objects, node numbers. The
// drawing area runs from 0, 0 to right, bottom (a negative bottom for a
// picture whose y axis points up). Afterwards the cursor point is the
// middle of the view.
void PaintSheetPage(qv::DrawTarget* dc, int right, int bottom, int mode);
// The marks over the page: the placement box and the editing state's ghosts.
void PaintSheetOverlays(qv::DrawTarget* dc);
// Page and marks in one go (printing and pictures). left and top are not
// used: the area always starts at 0, 0.
void PaintSheet(qv::DrawTarget* dc, int left, int top, int right, int bottom, int mode);
