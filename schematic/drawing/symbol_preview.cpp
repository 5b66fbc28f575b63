#include "schematic/drawing/symbol_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// Takes what a paint would draw and keeps only the box around it, in the
// device units of the target it stands for, which measures its text.
class InkBounds : public qv::DrawTarget {
 public:
  explicit InkBounds(qv::DrawTarget& real) : DrawTarget(real.Device()), real_(real) {}
  bool empty() const { return box_.right < box_.left; }
  const qv::DeviceRect& box() const { return box_; }

  qv::FontMetrics Metrics() const override { return real_.Metrics(); }
  qv::TextSize TextExtent(std::string_view text) const override { return real_.TextExtent(text); }
  bool CanMeasureText() const override { return real_.CanMeasureText(); }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    Add(x1, y1);
    Add(x2, y2);
  }
  void DrawPolyline(std::span<const qv::DevicePoint> points) override {
    for (const qv::DevicePoint& p : points) Add(p.x, p.y);
  }
  void DrawPolygon(std::span<const qv::DevicePoint> points) override { DrawPolyline(points); }
  void DrawRectangle(const qv::DeviceRect& box) override { DrawLine(box.left, box.top, box.right, box.bottom); }
  void DrawEllipse(const qv::DeviceRect& box) override { DrawRectangle(box); }
  void DrawArc(const qv::DeviceRect& box, double, double) override { DrawRectangle(box); }
  void SetPixel(int x, int y, qv::DrawColour) override { Add(x, y); }
  void DrawText(int x, int y, std::string_view text) override {
    const qv::TextSize size = TextExtent(text);
    const qv::FontMetrics metrics = Metrics();
    // Along the base line and across it, unturned.
    int along0 = 0, across0 = 0;
    switch (HAlign()) {
      case qv::TextHAlign::Left: along0 = 0; break;
      case qv::TextHAlign::Centre: along0 = -size.width / 2; break;
      case qv::TextHAlign::Right: along0 = -size.width; break;
    }
    switch (VAlign()) {
      case qv::TextVAlign::Top: across0 = 0; break;
      case qv::TextVAlign::Baseline: across0 = -metrics.ascent; break;
      case qv::TextVAlign::Bottom: across0 = -size.height; break;
    }
    if (Font().escapement == 0) {
      Add(x + along0, y + across0);
      Add(x + along0 + size.width, y + across0 + size.height);
    } else {
      // Turned a quarter: the base line runs up the device.
      Add(x + across0, y - along0);
      Add(x + across0 + size.height, y - along0 - size.width);
    }
  }
  void Clear(qv::DrawColour) override {}

 protected:
  void ApplyMapping() override {}
  void ApplyPen() override {}
  void ApplyBrush() override {}
  bool ApplyFont(const qv::FontSpec& font) override { return real_.SetFont(font); }
  void ApplyTextColours() override {}
  void ApplyClip() override {}

 private:
  void Add(int x, int y) {
    const int dx = MappingOrigin().x + static_cast<int>(std::lround(x * MappingScaleX()));
    const int dy = MappingOrigin().y + static_cast<int>(std::lround(y * MappingScaleY()));
    box_.left = std::min(box_.left, dx);
    box_.top = std::min(box_.top, dy);
    box_.right = std::max(box_.right, dx);
    box_.bottom = std::max(box_.bottom, dy);
  }

  qv::DrawTarget& real_;
  qv::DeviceRect box_{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
};

// The box around everything the preview draws of part at scale s with no
// offset; none when nothing is drawn.
std::optional<qv::DeviceRect> MeasurePreview(qv::DrawTarget& real, PartRecord& part, double s) {
  InkBounds bounds(real);
  View().gDrawDC = &bounds;
  View().gDrawScale = {s, s};
  View().gDrawState.deviceOffsetX = 0;
  View().gDrawState.deviceOffsetY = 0;
  DrawPart(&part, 2);
  ReleasePen();
  if (bounds.empty()) return std::nullopt;
  return bounds.box();
}

// The symbol's own axes, dotted, through its 0,0 from edge to edge of the
// preview: where a pin or a line of the symbol's code lands shows against
// them.
void DrawPreviewAxes(qv::DrawTarget& target, const PartRecord& part, int width, int height) {
  int ox = 0, oy = 0;
  SchematicToDevice(part.x, part.y, &ox, &oy);
  SetPen(2, 1, 10);
  target.DrawLine(ox, 0, ox, height);
  target.DrawLine(0, oy, width, oy);
  ReleasePen();
}

// Grid dots at every symbol point whose x and y are both non-zero
// multiples of 8, from the origin out to the preview's edges.
void DrawPreviewGridDots(qv::DrawTarget& target, const PartRecord& part, int width, int height) {
  constexpr int kGrid = 8;
  int step = kGrid;
  // A big symbol drawn small would crowd its dots into a grey wash.
  while (step * View().gDrawScale.x < 3 && step < (1 << 20)) step *= 2;
  const auto device = [&](int x, int y) {
    qv::DevicePoint d;
    SchematicToDevice(part.x + x, part.y + y, &d.x, &d.y);
    return d;
  };
  std::vector<qv::DevicePoint> dots;
  for (int sx : {1, -1}) {
    for (int x = sx * step;; x += sx * step) {
      const int dx = device(x, 0).x;
      if (dx < 0 || dx >= width) break;
      for (int sy : {1, -1}) {
        for (int y = sy * step;; y += sy * step) {
          const qv::DevicePoint d = device(x, y);
          if (d.y < 0 || d.y >= height) break;
          dots.push_back(d);
        }
      }
    }
  }
  target.DrawPixels(dots, GetDrawColour(View().gDrawColours.gridDots));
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
  double s = std::min({width / (1.5 * w), height / (1.5 * h), 3.0});
  // The texts reach past the symbol's box (pin numbers beyond the pin ends,
  // values beside the body): what is drawn is measured, made smaller until
  // it fits with a margin, and centred.
  constexpr int kMargin = 3;
  std::optional<qv::DeviceRect> ink = MeasurePreview(*target, part, s);
  for (int pass = 0; pass < 4 && ink; ++pass) {
    const int inkWidth = ink->right - ink->left + 1, inkHeight = ink->bottom - ink->top + 1;
    const double fit = std::min(static_cast<double>(width - 2 * kMargin) / inkWidth,
                                static_cast<double>(height - 2 * kMargin) / inkHeight);
    if (fit >= 1.0 || s < 0.05) break;
    s *= std::max(fit, 0.5);
    ink = MeasurePreview(*target, part, s);
  }
  View().gDrawDC = target;
  View().gDrawScale = {s, s};
  if (!ink) {
    View().gDrawState.deviceOffsetX = static_cast<int>((width - w * s) / 2 + 0.5);
    View().gDrawState.deviceOffsetY = static_cast<int>((height - h * s) / 2 + 0.5);
  } else {
    View().gDrawState.deviceOffsetX = (width - (ink->right - ink->left)) / 2 - ink->left;
    View().gDrawState.deviceOffsetY = (height - (ink->bottom - ink->top)) / 2 - ink->top;
  }
  if (axes) {
    SetPen(2, 1, 12);
    MoveToSchematic(part.x + part.box.x1, part.y + part.box.y1);
    LineToSchematic(part.x + part.box.x2, part.y + part.box.y1);
    LineToSchematic(part.x + part.box.x2, part.y + part.box.y2);
    LineToSchematic(part.x + part.box.x1, part.y + part.box.y2);
    LineToSchematic(part.x + part.box.x1, part.y + part.box.y1);
    ReleasePen();
    DrawPreviewAxes(*target, part, width, height);
  }
  DrawPart(&part, 2);
  ReleasePen();
  if (axes) DrawPreviewGridDots(*target, part, width, height);
  saved.Restore();
}
