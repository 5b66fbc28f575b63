#include "schematic/symbols/symbol_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/part_drawing.h"
#include "schematic/symbols/symbols_globals.h"

SymbolPreview gSymbolPreview;

namespace {

bool gPreviewReady = false;

void EnsurePreview() {
  if (gPreviewReady) return;
  InitPart(&gSymbolPreview.part);
  SymbolInit(&gSymbolPreview.symbol);
  gPreviewReady = true;
}

// The drawing state a preview paint replaces for its duration.
struct SavedDrawingState {
  qv::DrawTarget* dc = gDrawDC;
  ScalePair scale = gDrawScale;
  SchPoint origin = gViewOrigin;
  int offsetX = gDrawState.deviceOffsetX;
  int offsetY = gDrawState.deviceOffsetY;
  std::int16_t symbolScale = gSymbolScale;
  void Restore() const {
    gDrawDC = dc;
    gDrawScale = scale;
    gViewOrigin = origin;
    gDrawState.deviceOffsetX = offsetX;
    gDrawState.deviceOffsetY = offsetY;
    gSymbolScale = symbolScale;
  }
};

void AttachPreviewSymbol() {
  SymbolRecord& s = gSymbolPreview.symbol;
  PartRecord& p = gSymbolPreview.part;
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
  InitPart(&gSymbolPreview.part);
  SymbolClear(&gSymbolPreview.symbol);
  SymbolInit(&gSymbolPreview.symbol);
}

void SetSymbolPreview(const SymbolRecord* symbol) {
  ResetSymbolPreview();
  if (symbol && SymbolCopy(symbol, &gSymbolPreview.symbol)) AttachPreviewSymbol();
}

void ClearSymbolPreview() {
  EnsurePreview();
  gSymbolPreview.part.symbol = nullptr;
  SymbolClear(&gSymbolPreview.symbol);
  SymbolInit(&gSymbolPreview.symbol);
}

void PaintSymbolPreview(qv::DrawTarget* target, int width, int height, int axes) {
  EnsurePreview();
  if (!target) return;
  target->Clear(qv::DrawColour{255, 255, 255});
  PartRecord& part = gSymbolPreview.part;
  if (!part.symbol) return;
  const SavedDrawingState saved;
  gSymbolScale = 1;
  gDrawDC = target;
  gViewOrigin = {0, 0};
  const int w = part.box.x2 - part.box.x1;
  const int h = part.box.y2 - part.box.y1;
  if (w <= 0 || h <= 0) {
    saved.Restore();
    return;
  }
  const double s = std::min({width / (1.5 * w), height / (1.5 * h), 3.0});
  gDrawScale = {s, s};
  gDrawState.deviceOffsetX = static_cast<int>((width - w * s) / 2 + 0.5);
  gDrawState.deviceOffsetY = static_cast<int>((height - h * s) / 2 + 0.5);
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
