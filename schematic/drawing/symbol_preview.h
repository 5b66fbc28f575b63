// The symbol preview: one part with its own copy of a symbol, drawn scaled
// and centred into a dialog's preview area through any drawing target. The
// model database selection dialog, the symbol dialogs and the user part
// dialogs share it.
#pragma once

#include "common/draw_target.h"
#include "schematic/model/symbol_preview_state.h"
#include "schematic/model/symbol_records.h"

// Nothing shown.
void ResetSymbolPreview();
// Shows a copy of symbol (null: nothing).
void SetSymbolPreview(const SymbolRecord* symbol);
// Frees what the preview owns; every dialog with a preview calls it when it
// closes.
void ClearSymbolPreview();
// Paints the preview into target's area of width x height device units:
// white, then the part scaled to fit (at most three times) and centred; axes
// adds the region box, the axes and grid dots. The drawing state is the
// caller's again afterwards.
void PaintSymbolPreview(qv::DrawTarget* target, int width, int height, int axes);
