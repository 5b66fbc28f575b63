#include "schematic/drawing/symbol_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/schematic_state.h"

namespace {

bool gPreviewReady = false;

void EnsurePreview() {
  if (gPreviewReady) return;
  InitPart(&View().gSymbolPreview.part);
  SymbolInit(&View().gSymbolPreview.symbol);
  gPreviewReady = true;
}

// The drawing state a preview paint replaces for its duration.
struct SavedDrawingState {
  qv::DrawTarget* dc = View().gDrawDC;
  ScalePair scale = View().gDrawScale;
  SchPoint origin = View().gViewOrigin;
  int offsetX = View().gDrawState.deviceOffsetX;
  int offsetY = View().gDrawState.deviceOffsetY;
  std::int16_t symbolScale = Doc().gSymbolScale;
  void Restore() const {
    View().gDrawDC = dc;
    View().gDrawScale = scale;
    View().gViewOrigin = origin;
    View().gDrawState.deviceOffsetX = offsetX;
    View().gDrawState.deviceOffsetY = offsetY;
    Doc().gSymbolScale = symbolScale;
  }
};

void AttachPreviewSymbol() {
  SymbolRecord& s = View().gSymbolPreview.symbol;
  PartRecord& p = View().gSymbolPreview.part;
  if (s.name[0] == '\0') return;
  p.symbol = &s;
  p.box = s.region;
  std::snprintf(p.reference, sizeof p.reference, "%s", "REF");
  std::snprintf(p.value, sizeof p.value, "%s", s.value[0] ? s.value : "VAL");
  p.x = -s.region.x1;
  p.y = -s.region.y1;
}

}  // namespace

void ResetSymbolPreview() {
  EnsurePreview();
  InitPart(&View().gSymbolPreview.part);
  SymbolClear(&View().gSymbolPreview.symbol);
  SymbolInit(&View().gSymbolPreview.symbol);
}

void SetSymbolPreview(const SymbolRecord* symbol) {
  ResetSymbolPreview();
  if (symbol && SymbolCopy(symbol, &View().gSymbolPreview.symbol)) AttachPreviewSymbol();
}

void ClearSymbolPreview() {
  EnsurePreview();
  View().gSymbolPreview.part.symbol = nullptr;
  SymbolClear(&View().gSymbolPreview.symbol);
  SymbolInit(&View().gSymbolPreview.symbol);
}

void PaintSymbolPreview(qv::DrawTarget* target, int width, int height, int axes) {
  EnsurePreview();
  if (!target) return;
  target->Clear(qv::DrawColour{255, 255, 255});
  PartRecord& part = View().gSymbolPreview.part;
  if (!part.symbol) return;
  const SavedDrawingState saved;
  Doc().gSymbolScale = 1;
  View().gDrawDC = target;
  View().gViewOrigin = {0, 0};
  const int w = part.box.x2 - part.box.x1;
  const int h = part.box.y2 - part.box.y1;
  if (w <= 0 || h <= 0) {
    saved.Restore();
    return;
  }
  const double s = std::min({width / (1.5 * w), height / (1.5 * h), 3.0});
  View().gDrawScale = {s, s};
  View().gDrawState.deviceOffsetX = static_cast<int>((width - w * s) / 2 + 0.5);
  View().gDrawState.deviceOffsetY = static_cast<int>((height - h * s) / 2 + 0.5);
  if (axes) {
    SetPen(2, 1, 12);
    MoveToSchematic(part.x + part.box.x1, part.y + part.box.y1);
    LineToSchematic(part.x + part.box.x2, part.y + part.box.y1);
    LineToSchematic(part.x + part.box.x2, part.y + part.box.y2);
    LineToSchematic(part.x + part.box.x1, part.y + part.box.y2);
    LineToSchematic(part.x + part.box.x1, part.y + part.box.y1);
  }
  DrawPart(&part, 2);
  ReleasePen();
  saved.Restore();
}
