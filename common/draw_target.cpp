/*
 * Keeps the state of a drawing pass and passes changes on to the Apply methods of the derived
 * class. Apart from SetClip, a setter that finds its value unchanged does nothing, so a derived
 * class must begin with toolkit objects that match the default member values: setting a default on
 * a new target calls no Apply method. Joined lines, running text and traces are built on this
 * state and end in the derived class's own drawing methods.
 */
#include "common/draw_target.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

DrawColour DrawTarget::NearestColour(DrawColour c) const {
  if (!info_.monochrome) return c;
  // Luminance threshold: dark colours print black, light ones vanish.
  int y = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
  // The weights add up to 1000, so y stays within 0 to 255: pure red gives 76 and turns black,
  // pure green 149 and turns white.
  return y >= 128 ? DrawColour{255, 255, 255} : DrawColour{0, 0, 0};
}

void DrawTarget::SetMapping(int originX, int originY, double scaleX, double scaleY) {
  if (origin_ == DevicePoint{originX, originY} && scaleX_ == scaleX && scaleY_ == scaleY) return;
  origin_ = {originX, originY};
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  ApplyMapping();
}

void DrawTarget::SetPen(const PenSpec& pen) {
  if (pen == pen_) return;
  pen_ = pen;
  ApplyPen();
}

void DrawTarget::SetBrush(const BrushSpec& brush) {
  if (brush == brush_) return;
  brush_ = brush;
  ApplyBrush();
}

bool DrawTarget::SetFont(const FontSpec& font) {
  if (font == font_) return true;
  // Tried before font_ is stored, so after a refusal Font() still gives the old font and the same
  // request is tried again next time.
  if (!ApplyFont(font)) return false;
  font_ = font;
  return true;
}

void DrawTarget::SetTextColour(DrawColour colour) {
  if (colour == textColour_) return;
  textColour_ = colour;
  ApplyTextColours();
}

void DrawTarget::SetTextBackground(DrawColour colour) {
  if (colour == textBackground_) return;
  textBackground_ = colour;
  ApplyTextColours();
}

void DrawTarget::SetOpaqueText(bool opaque) {
  if (opaque == opaqueText_) return;
  opaqueText_ = opaque;
  ApplyTextColours();
}

void DrawTarget::SetTextAlign(TextHAlign h, TextVAlign v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  ApplyTextAlign();
}

void DrawTarget::LineTo(int x, int y) {
  DrawLine(current_.x, current_.y, x, y);
  current_ = {x, y};
}

void DrawTarget::DrawTextAtCurrent(std::string_view text) {
  DrawText(current_.x, current_.y, text);
  if (hAlign_ == TextHAlign::Centre || text.empty()) return;
  int w = TextExtent(text).width;
  if (hAlign_ == TextHAlign::Right) w = -w;
  double a = font_.escapement / 10.0 * std::numbers::pi / 180.0;
  // With a width of 30 and escapement 900, y falls by 30, which is up the page; right-aligned text
  // has a negative w and moves down instead.
  current_.x += static_cast<int>(std::lround(w * std::cos(a)));
  current_.y -= static_cast<int>(std::lround(w * std::sin(a)));
}

void DrawTarget::SetClip(const DeviceRect& box) {
  hasClip_ = true;
  clip_ = Ordered(box);
  ApplyClip();
}

void DrawTarget::ResetClip() {
  if (!hasClip_) return;
  hasClip_ = false;
  clip_ = {};
  ApplyClip();
}

void DrawTarget::DrawPixels(std::span<const DevicePoint> points, DrawColour colour) {
  for (const DevicePoint& p : points) SetPixel(p.x, p.y, colour);
}

void DrawTarget::DrawTracePolyline(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  if (!ReducesTraces()) {
    DrawPolyline(points);
    return;
  }
  // The member buffer lets one trace reuse the storage of the last.
  ReduceToPixelColumns(points, &reduced_);
  if (reduced_.size() >= 2) DrawPolyline(reduced_);
}

void DrawTarget::SetAntialias(bool on) {
  if (on == antialias_) return;
  antialias_ = on;
  ApplyAntialias();
}

void ReduceToPixelColumns(std::span<const DevicePoint> points, std::vector<DevicePoint>* out) {
  // points must not view out's own storage, which is emptied here before points is read.
  out->clear();
  auto push = [out](DevicePoint p) {
    // Skips repeats, so a column holding one point gives one point and not four.
    if (out->empty() || !(out->back() == p)) out->push_back(p);
  };
  std::size_t i = 0;
  const std::size_t n = points.size();
  while (i < n) {
    const int column = points[i].x;
    std::size_t lowAt = i;
    std::size_t highAt = i;
    std::size_t j = i + 1;
    for (; j < n && points[j].x == column; ++j) {
      // Screen y grows downwards: the lowest point on screen has the largest y.
      if (points[j].y < points[highAt].y) highAt = j;
      if (points[j].y > points[lowAt].y) lowAt = j;
    }
    push(points[i]);
    // Comparing indices keeps the path in its order: for y values 10, 3, 20, 8 in one column the
    // highest point is at index 1 and the lowest at 2, so the highest goes out first.
    if (lowAt < highAt) {
      push(points[lowAt]);
      push(points[highAt]);
    } else {
      push(points[highAt]);
      push(points[lowAt]);
    }
    push(points[j - 1]);
    i = j;
  }
}

DeviceRect DrawTarget::Ordered(const DeviceRect& box) {
  return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
          std::max(box.top, box.bottom)};
}

DevicePoint TextBoxOrigin(TextSize size, int ascent, TextHAlign h, TextVAlign v, int escapement) {
  double u = 0;
  if (h == TextHAlign::Centre) u = -size.width / 2.0;
  if (h == TextHAlign::Right) u = -size.width;
  double w = 0;
  if (v == TextVAlign::Baseline) w = -ascent;
  if (v == TextVAlign::Bottom) w = -size.height;
  if (escapement == 0) return {static_cast<int>(std::lround(u)), static_cast<int>(std::lround(w))};
  // Along the base line u, across it (downwards in the text's frame) w; the
  // frame is turned counter-clockwise on a page whose y axis points down.
  double a = escapement / 10.0 * std::numbers::pi / 180.0;
  double c = std::cos(a);
  double s = std::sin(a);
  // A 40 x 12 text aligned right and bottom has u = -40 and w = -12: unturned its corner is (-40,
  // -12), at escapement 900 it is (-12, 40).
  return {static_cast<int>(std::lround(u * c + w * s)), static_cast<int>(std::lround(-u * s + w * c))};
}

}  // namespace qv
