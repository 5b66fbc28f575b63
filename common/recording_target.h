// A drawing target that writes down what is drawn, for tests.
//
// Every drawing call and every state change that reaches the target becomes
// one line of text, so a test compares what a routine drew with a list of
// expected lines. Text is measured with fixed metrics that depend only on
// the font height, so measurements are the same on every machine:
//   cell height H = |font height| (16 for 0), ascent = H * 4 / 5,
//   descent = H - ascent, average width = max(1, H / 2),
//   text width = characters x average width, text height = H.
//
// Lines (numbers in decimal, colours as RRGGBB):
//   Pen <solid|dash|dot|dashdot|dashdotdot|null> <width> <colour>
//   Brush <null|solid|hhatch|vhatch|fdiag|bdiag|cross|diagcross> <colour>
//   Font "<face>" <height> <weight> <escapement>[ italic][ underline][ strikeout]
//   TextColour <colour> <background> <opaque|transparent>
//   Line x1 y1 x2 y2
//   Polyline x y x y ...        Polygon x y x y ...
//   Rect l t r b                Ellipse l t r b
//   Arc l t r b <start> <end>   Pixel x y <colour>
//   Text x y <left|centre|right> <top|baseline|bottom> "<text>"
//   Clear <colour>              Clip l t r b  /  Clip off
//   Mapping x y sx sy
#pragma once

#include <string>
#include <vector>

#include "common/draw_target.h"

namespace qv {

class RecordingTarget : public DrawTarget {
 public:
  explicit RecordingTarget(const DeviceInfo& info = DeviceInfo{DeviceKind::Bitmap, 1600, 1200, 96, 96, false});

  const std::vector<std::string>& Calls() const { return calls_; }
  // The lines that begin with the given word ("Line", "Text", ...).
  std::vector<std::string> CallsOf(const std::string& word) const;
  // Only the drawing lines (no state changes).
  std::vector<std::string> Drawing() const;
  void ClearCalls() { calls_.clear(); }
  // Recording of state changes can be switched off to keep lists short.
  void RecordState(bool on) { recordState_ = on; }
  // Makes the next SetFont calls fail, as a device without the face would.
  void FailFonts(bool fail) { failFonts_ = fail; }
  // Switches text measurement off, as on a picture that cannot measure.
  void SetCanMeasureText(bool can) { canMeasure_ = can; }

  FontMetrics Metrics() const override;
  TextSize TextExtent(std::string_view text) const override;
  bool CanMeasureText() const override { return canMeasure_; }
  // Makes trace polylines reduced per pixel column, as a raster device does.
  void SetReducesTraces(bool on) { reducesTraces_ = on; }
  bool ReducesTraces() const override { return reducesTraces_; }

  void DrawLine(int x1, int y1, int x2, int y2) override;
  void DrawPolyline(std::span<const DevicePoint> points) override;
  void DrawPolygon(std::span<const DevicePoint> points) override;
  void DrawRectangle(const DeviceRect& box) override;
  void DrawEllipse(const DeviceRect& box) override;
  void DrawArc(const DeviceRect& box, double startDeg, double endDeg) override;
  void SetPixel(int x, int y, DrawColour colour) override;
  void DrawText(int x, int y, std::string_view text) override;
  void Clear(DrawColour colour) override;

  // The metrics the recording target gives a font of this height.
  static FontMetrics FixedMetrics(int fontHeight);

 protected:
  void ApplyMapping() override;
  void ApplyPen() override;
  void ApplyBrush() override;
  bool ApplyFont(const FontSpec& font) override;
  void ApplyTextColours() override;
  void ApplyClip() override;

 private:
  void Add(std::string line) { calls_.push_back(std::move(line)); }
  void AddState(std::string line) {
    if (recordState_) calls_.push_back(std::move(line));
  }

  std::vector<std::string> calls_;
  bool recordState_ = true;
  bool failFonts_ = false;
  bool canMeasure_ = true;
  bool reducesTraces_ = false;
};

// "RRGGBB" of a colour.
std::string ColourHex(DrawColour c);

}  // namespace qv
