// The drawing target over a wxDC: windows (wxPaintDC, wxClientDC), bitmaps
// (wxMemoryDC), printer pages (wxPrinterDC) and vector pictures (wxSVGFileDC,
// or a wxGCDC over a cairo PDF surface).
#pragma once

#include <wx/dc.h>
#include <wx/font.h>

#include "common/draw_target.h"

namespace qv {

struct WxTargetOptions {
  DeviceKind kind = DeviceKind::Screen;
  bool monochrome = false;
  // Smoothed edges where the device supports them; off gives the hard
  // one-pixel lines of a classic schematic screen.
  bool antialias = true;
};

// The largest whole point size at which a font like the prototype has a
// cell (ascent and descent) of at most the pixels on the screen: the size a
// font made for that pixel height gets.
int FittingPointSize(const wxFont& prototype, int pixels);

class WxDrawTarget : public DrawTarget {
 public:
  // The DC must outlive the target. The DC's pen, brush, font, colours,
  // clipping and origin are those of the target from here on.
  WxDrawTarget(wxDC& dc, const WxTargetOptions& options);
  ~WxDrawTarget() override;

  wxDC& Dc() { return dc_; }

  FontMetrics Metrics() const override;
  TextSize TextExtent(std::string_view text) const override;
  bool CanMeasureText() const override { return true; }

  void DrawLine(int x1, int y1, int x2, int y2) override;
  void DrawPolyline(std::span<const DevicePoint> points) override;
  void DrawPolygon(std::span<const DevicePoint> points) override;
  void DrawRectangle(const DeviceRect& box) override;
  void DrawEllipse(const DeviceRect& box) override;
  void DrawArc(const DeviceRect& box, double startDeg, double endDeg) override;
  void SetPixel(int x, int y, DrawColour colour) override;
  void DrawText(int x, int y, std::string_view text) override;
  void Clear(DrawColour colour) override;
  void DrawPixels(std::span<const DevicePoint> points, DrawColour colour) override;
  bool ReducesTraces() const override {
    return options_.kind == DeviceKind::Screen || options_.kind == DeviceKind::Bitmap;
  }

  // The face the toolkit is given for a face name of the settings: the
  // classic Windows faces are replaced by their metric twins when the
  // system lacks them.
  static wxString ResolveFace(const std::string& face);

 protected:
  void ApplyMapping() override;
  void ApplyPen() override;
  void ApplyBrush() override;
  bool ApplyFont(const FontSpec& font) override;
  void ApplyTextColours() override;
  void ApplyClip() override;
  void ApplyAntialias() override;

 private:
  wxColour Colour(DrawColour c) const;
  int OutlineAllowance() const;
  // Fills the box of a text (its top-left corner at x, y, turned by the
  // escapement) with the text background.
  void FillTextBox(int x, int y, int width, int height, int escapement);
  // Puts the font on the DC (text measures are const, and select the first
  // font on their way).
  bool SelectFont(const FontSpec& spec) const;
  void SelectPendingFont() const;

  wxDC& dc_;
  WxTargetOptions options_;
  mutable bool fontPending_ = false;  // the font asked for is not on the DC yet
};

}  // namespace qv
