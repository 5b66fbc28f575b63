// The drawing surface every program draws its pictures on.
//
// The schematic editor's sheets and symbols and the viewer's plots are drawn
// through this interface, whatever the output is: a window, an off-screen
// bitmap, a printer page or a vector picture (SVG, PDF). The wx
// implementation (common/ui/wx_draw_target.h) covers all of them; the
// recording one (common/recording_target.h) lets tests check what was drawn.
//
// Coordinates are integer logical units. With the default mapping a logical
// unit is one device unit (a pixel on screen and in bitmaps, a printer dot on
// a printer page); SetMapping moves and scales the logical plane. The y axis
// points down. Angles are degrees, counter-clockwise on the page, 0 towards +x.
//
// The target keeps the state of one drawing pass: pen, brush, font, text
// colours and alignment, the current position and the clip rectangle. State
// changes are cheap to ask for; implementations only rebuild toolkit objects
// when a value really changed.
//
// There is no exclusive-or drawing mode: the GTK3 toolkit has none. Marks
// that must come and go (ghosts of objects being moved, cursor crosses) are
// drawn over a cached picture of the rest, and erased by showing that
// picture again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct DrawColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  // The 0x00BBGGRR form of the suite's settings and records.
  std::uint32_t ToColorRef() const { return r | (g << 8) | (static_cast<std::uint32_t>(b) << 16); }
  static DrawColour FromColorRef(std::uint32_t ref) {
    return {static_cast<std::uint8_t>(ref & 0xff), static_cast<std::uint8_t>((ref >> 8) & 0xff),
            static_cast<std::uint8_t>((ref >> 16) & 0xff)};
  }
  bool operator==(const DrawColour&) const = default;
};

struct DevicePoint {
  int x = 0;
  int y = 0;
  bool operator==(const DevicePoint&) const = default;
};

// A box given by two corners. Shapes drawn in a box cover left..right-1 and
// top..bottom-1, so a box of 0,0,10,10 draws a 10 x 10 figure; corners given
// the wrong way round are put in order.
struct DeviceRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const DeviceRect&) const = default;
};

// Pen styles in the numbering the suite's records and settings use.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

struct PenSpec {
  PenStyle style = PenStyle::Solid;
  int width = 1;  // logical units; 0 and 1 both draw the thinnest line the device has
  DrawColour colour;
  bool operator==(const PenSpec&) const = default;
};

enum class BrushStyle {
  Null,  // shapes are not filled
  Solid,
  HorizontalHatch,
  VerticalHatch,
  ForwardDiagonalHatch,   // lines from bottom left to top right
  BackwardDiagonalHatch,  // lines from top left to bottom right
  CrossHatch,
  DiagonalCrossHatch,
};

struct BrushSpec {
  BrushStyle style = BrushStyle::Solid;
  DrawColour colour{255, 255, 255};
  bool operator==(const BrushSpec&) const = default;
};

// A font in the terms of the suite's settings. height > 0 is the cell height
// (ascent plus descent), height < 0 the character height (the em size), both
// in logical units; 0 asks for the device's normal size. escapement turns the
// text's base line counter-clockwise, in tenths of a degree (900 = text that
// reads upwards). weight is 100..900 (400 normal, 700 bold).
struct FontSpec {
  std::string face = "Arial";
  int height = 0;
  int width = 0;  // average character width; 0 = the face's own proportions
  int escapement = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const FontSpec&) const = default;
};

struct FontMetrics {
  int height = 0;   // cell height: ascent + descent
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
};

struct TextSize {
  int width = 0;
  int height = 0;
  bool operator==(const TextSize&) const = default;
};

// Where the text's reference point lies on the text, measured along the
// text's own base line and across it (so it turns with the escapement).
enum class TextHAlign { Left, Centre, Right };
enum class TextVAlign { Top, Baseline, Bottom };

enum class DeviceKind {
  Screen,   // a window
  Bitmap,   // an off-screen picture that is saved or copied
  Printer,  // a printer page
  Vector,   // a scalable picture (SVG, PDF): text cannot always be measured
};

struct DeviceInfo {
  DeviceKind kind = DeviceKind::Screen;
  int width = 0;  // device units
  int height = 0;
  int dpiX = 96;
  int dpiY = 96;
  bool monochrome = false;  // only black and white can be shown
};

class DrawTarget {
 public:
  explicit DrawTarget(const DeviceInfo& info) : info_(info) {}
  virtual ~DrawTarget() = default;
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  const DeviceInfo& Device() const { return info_; }
  // The colour the device will really show for c: c itself on colour
  // devices, black or white on monochrome ones.
  virtual DrawColour NearestColour(DrawColour c) const;

  // Logical (x, y) lands on device (originX + x * scaleX, originY + y * scaleY).
  // Pen widths and font sizes scale with it.
  void SetMapping(int originX, int originY, double scaleX = 1.0, double scaleY = 1.0);
  DevicePoint MappingOrigin() const { return origin_; }
  double MappingScaleX() const { return scaleX_; }
  double MappingScaleY() const { return scaleY_; }

  void SetPen(const PenSpec& pen);
  const PenSpec& Pen() const { return pen_; }
  void SetBrush(const BrushSpec& brush);
  const BrushSpec& Brush() const { return brush_; }
  // false when the device cannot make the font; the previous font stays.
  bool SetFont(const FontSpec& font);
  const FontSpec& Font() const { return font_; }
  virtual FontMetrics Metrics() const = 0;
  // Size of one line of text in the current font, unturned.
  virtual TextSize TextExtent(std::string_view text) const = 0;
  // false where text cannot be measured (some vector pictures): callers then
  // estimate sizes from the font height.
  virtual bool CanMeasureText() const { return true; }

  void SetTextColour(DrawColour colour);
  DrawColour TextColour() const { return textColour_; }
  void SetTextBackground(DrawColour colour);
  DrawColour TextBackground() const { return textBackground_; }
  // Opaque text fills its box with the text background first.
  void SetOpaqueText(bool opaque);
  bool OpaqueText() const { return opaqueText_; }
  void SetTextAlign(TextHAlign h, TextVAlign v);
  TextHAlign HAlign() const { return hAlign_; }
  TextVAlign VAlign() const { return vAlign_; }

  // The current position of MoveTo / LineTo / DrawTextAtCurrent.
  void MoveTo(int x, int y) { current_ = {x, y}; }
  void LineTo(int x, int y);
  DevicePoint CurrentPosition() const { return current_; }

  // Lines use the pen; closed figures are outlined with the pen and filled
  // with the brush.
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  virtual void DrawPolyline(std::span<const DevicePoint> points) = 0;
  virtual void DrawPolygon(std::span<const DevicePoint> points) = 0;
  virtual void DrawRectangle(const DeviceRect& box) = 0;
  virtual void DrawEllipse(const DeviceRect& box) = 0;
  // An arc of the ellipse in box, counter-clockwise from startDeg to endDeg;
  // equal angles draw the whole ellipse. Never filled.
  virtual void DrawArc(const DeviceRect& box, double startDeg, double endDeg) = 0;
  virtual void SetPixel(int x, int y, DrawColour colour) = 0;
  // One line of text at (x, y) with the current alignment, font and colours.
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  // Text at the current position, which then moves on along the base line by
  // the text's width (left-aligned text) or back by it (right-aligned);
  // centred text leaves it where it was. Successive calls continue a line.
  void DrawTextAtCurrent(std::string_view text);
  // Fills the whole device with a colour (clip and mapping ignored).
  virtual void Clear(DrawColour colour) = 0;
  // Sets single pixels in one colour (dotted lines drawn point by point).
  virtual void DrawPixels(std::span<const DevicePoint> points, DrawColour colour);

  // A waveform trace: a solid polyline that may hold far more points than
  // the device has pixel columns. Raster devices (ReducesTraces) draw only
  // each column's first, lowest, highest and last point, which covers the
  // same pixels as the whole line; vector devices draw every point.
  void DrawTracePolyline(std::span<const DevicePoint> points);
  virtual bool ReducesTraces() const { return false; }

  // Smoothed edges for the shapes drawn from now on, where the device has
  // them (traces are drawn without, so that a column reduction stays exact).
  void SetAntialias(bool on);
  bool Antialias() const { return antialias_; }

  // Drawing outside the rectangle (logical units) is cut off.
  void SetClip(const DeviceRect& box);
  void ResetClip();
  bool HasClip() const { return hasClip_; }
  const DeviceRect& Clip() const { return clip_; }

 protected:
  // Called after the state changed; the target makes its toolkit objects.
  virtual void ApplyMapping() = 0;
  virtual void ApplyPen() = 0;
  virtual void ApplyBrush() = 0;
  virtual bool ApplyFont(const FontSpec& font) = 0;  // before font_ changes
  virtual void ApplyTextColours() = 0;
  virtual void ApplyTextAlign() {}
  virtual void ApplyClip() = 0;
  virtual void ApplyAntialias() {}

  static DeviceRect Ordered(const DeviceRect& box);

  DeviceInfo info_;

 private:
  DevicePoint origin_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  PenSpec pen_;
  BrushSpec brush_;
  FontSpec font_;
  DrawColour textColour_;
  DrawColour textBackground_{255, 255, 255};
  bool opaqueText_ = false;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Top;
  DevicePoint current_;
  bool hasClip_ = false;
  DeviceRect clip_;
  bool antialias_ = true;
  std::vector<DevicePoint> reduced_;
};

// Reduces a polyline to the points that decide what each pixel column shows:
// every run of successive points in one column keeps its first, lowest,
// highest and last point, in the order they came. Drawn with a one-pixel
// pen without smoothing, the result covers the same pixels as the input.
// out is cleared first.
void ReduceToPixelColumns(std::span<const DevicePoint> points, std::vector<DevicePoint>* out);

// Where the top-left corner of a text's box lies, relative to its reference
// point, for a text of the given size and ascent turned by escapement tenths
// of a degree. Targets that draw turned text from its top-left corner use it.
DevicePoint TextBoxOrigin(TextSize size, int ascent, TextHAlign h, TextVAlign v, int escapement);

}  // namespace qv
