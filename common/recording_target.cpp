/*
 * Turns drawing calls and state changes into lines of text, each a leading word followed by its
 * values. Drawing operations go through Add and state changes through AddState, while CallsOf and
 * Drawing pick lines out of calls_ by their leading word. The wording is therefore a format that
 * the filters here depend on. Text is measured by a fixed formula on the font height, so results
 * don't vary with the installed fonts.
 */
#include "common/recording_target.h"

#include <algorithm>
#include <cstdio>

namespace qv {
namespace {

const char* PenStyleWord(PenStyle s) {
  switch (s) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::DashDot: return "dashdot";
    case PenStyle::DashDotDot: return "dashdotdot";
    case PenStyle::Null: return "null";
  }
  // Reached only by a value outside the listed styles; without a default label, compilers can warn
  // when a new style has no word.
  return "?";
}

const char* BrushStyleWord(BrushStyle s) {
  switch (s) {
    case BrushStyle::Null: return "null";
    case BrushStyle::Solid: return "solid";
    case BrushStyle::HorizontalHatch: return "hhatch";
    case BrushStyle::VerticalHatch: return "vhatch";
    case BrushStyle::ForwardDiagonalHatch: return "fdiag";
    case BrushStyle::BackwardDiagonalHatch: return "bdiag";
    case BrushStyle::CrossHatch: return "cross";
    case BrushStyle::DiagonalCrossHatch: return "diagcross";
  }
  return "?";
}

std::string Box(const char* word, const DeviceRect& b) {
  return std::string(word) + " " + std::to_string(b.left) + " " + std::to_string(b.top) + " " +
         std::to_string(b.right) + " " + std::to_string(b.bottom);
}

// An empty span gives the bare word with no blank after it, which IsDrawingLine has to allow for.
std::string Points(const char* word, std::span<const DevicePoint> points) {
  std::string s = word;
  for (const DevicePoint& p : points) s += " " + std::to_string(p.x) + " " + std::to_string(p.y);
  return s;
}

// Numbers of angles and scales without trailing zeros ("90", "0.5").
std::string Number(double v) {
  char buf[32];
  // %g keeps six significant digits, so a scale of 1/3 is written as 0.333333 and smaller
  // differences don't show.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool IsDrawingLine(const std::string& line) {
  // The blank after a word is part of the match: "Text " keeps "TextColour" state lines out.
  // Polyline and Polygon go without it because a call with no points records the word alone. A new
  // drawing operation needs its word here, or Drawing leaves it out.
  static const char* const kDrawing[] = {"Line ", "Polyline", "Polygon", "Rect ", "Ellipse ",
                                         "Arc ",  "Pixel ",   "Text ",   "Clear "};
  return std::any_of(std::begin(kDrawing), std::end(kDrawing),
                     [&](const char* w) { return line.rfind(w, 0) == 0; });
}

}  // namespace

std::string ColourHex(DrawColour c) {
  char buf[8];
  // Each component is padded to two digits in the order red, green, blue, so 0, 128, 255 gives
  // "0080FF".
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

RecordingTarget::RecordingTarget(const DeviceInfo& info) : DrawTarget(info) {}

// Matches whole leading words: "Text" finds "Text 1 2 ..." but not "TextColour ...". The word may
// itself hold blanks, so "Pen solid" selects only solid pens.
std::vector<std::string> RecordingTarget::CallsOf(const std::string& word) const {
  std::vector<std::string> out;
  for (const std::string& c : calls_)
    if (c.rfind(word, 0) == 0 && (c.size() == word.size() || c[word.size()] == ' ')) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingTarget::Drawing() const {
  std::vector<std::string> out;
  for (const std::string& c : calls_)
    if (IsDrawingLine(c)) out.push_back(c);
  return out;
}

FontMetrics RecordingTarget::FixedMetrics(int fontHeight) {
  FontMetrics m;
  // The sign of the height is dropped and 0 stands for 16, so -20 and 20 measure alike: ascent 16,
  // descent 4, average width 10.
  m.height = fontHeight == 0 ? 16 : (fontHeight < 0 ? -fontHeight : fontHeight);
  m.ascent = m.height * 4 / 5;
  // Taking the remainder keeps ascent plus descent equal to the height whatever the division
  // rounds away; 16 gives 12 and 4.
  m.descent = m.height - m.ascent;
  // A height of 1 would halve to 0, and text would then have no width.
  m.averageWidth = std::max(1, m.height / 2);
  return m;
}

FontMetrics RecordingTarget::Metrics() const { return FixedMetrics(Font().height); }

TextSize RecordingTarget::TextExtent(std::string_view text) const {
  FontMetrics m = Metrics();
  // Counts bytes, so a UTF-8 character of two bytes is two widths wide. Three ASCII letters at
  // height 16 measure 24 by 16.
  return {static_cast<int>(text.size()) * m.averageWidth, m.height};
}

void RecordingTarget::DrawLine(int x1, int y1, int x2, int y2) {
  Add("Line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
      std::to_string(y2));
}

void RecordingTarget::DrawPolyline(std::span<const DevicePoint> points) { Add(Points("Polyline", points)); }
void RecordingTarget::DrawPolygon(std::span<const DevicePoint> points) { Add(Points("Polygon", points)); }
void RecordingTarget::DrawRectangle(const DeviceRect& box) { Add(Box("Rect", Ordered(box))); }
void RecordingTarget::DrawEllipse(const DeviceRect& box) { Add(Box("Ellipse", Ordered(box))); }

void RecordingTarget::DrawArc(const DeviceRect& box, double startDeg, double endDeg) {
  Add(Box("Arc", Ordered(box)) + " " + Number(startDeg) + " " + Number(endDeg));
}

void RecordingTarget::SetPixel(int x, int y, DrawColour colour) {
  Add("Pixel " + std::to_string(x) + " " + std::to_string(y) + " " + ColourHex(colour));
}

void RecordingTarget::DrawText(int x, int y, std::string_view text) {
  // Both tables are indexed by the numeric value of the alignment, so their order must follow the
  // enumerators, and a new alignment needs a word here.
  static const char* const kH[] = {"left", "centre", "right"};
  static const char* const kV[] = {"top", "baseline", "bottom"};
  // The text is written between the quotes unescaped, so quotes inside it appear as they are.
  Add("Text " + std::to_string(x) + " " + std::to_string(y) + " " + kH[static_cast<int>(HAlign())] + " " +
      kV[static_cast<int>(VAlign())] + " \"" + std::string(text) + "\"");
}

void RecordingTarget::Clear(DrawColour colour) { Add("Clear " + ColourHex(colour)); }

void RecordingTarget::ApplyMapping() {
  AddState("Mapping " + std::to_string(MappingOrigin().x) + " " + std::to_string(MappingOrigin().y) + " " +
           Number(MappingScaleX()) + " " + Number(MappingScaleY()));
}

void RecordingTarget::ApplyPen() {
  AddState(std::string("Pen ") + PenStyleWord(Pen().style) + " " + std::to_string(Pen().width) + " " +
           ColourHex(Pen().colour));
}

void RecordingTarget::ApplyBrush() {
  AddState(std::string("Brush ") + BrushStyleWord(Brush().style) + " " + ColourHex(Brush().colour));
}

bool RecordingTarget::ApplyFont(const FontSpec& font) {
  // A refused font leaves no line behind, so the record holds only fonts that were accepted.
  if (failFonts_) return false;
  std::string s = "Font \"" + font.face + "\" " + std::to_string(font.height) + " " + std::to_string(font.weight) +
                  " " + std::to_string(font.escapement);
  // Style words are added only when set, always in this order; a plain font's line ends with its
  // escapement.
  if (font.italic) s += " italic";
  if (font.underline) s += " underline";
  if (font.strikeOut) s += " strikeout";
  AddState(std::move(s));
  return true;
}

void RecordingTarget::ApplyTextColours() {
  AddState("TextColour " + ColourHex(TextColour()) + " " + ColourHex(TextBackground()) +
           (OpaqueText() ? " opaque" : " transparent"));
}

void RecordingTarget::ApplyClip() {
  // Both cases begin with the word Clip, so CallsOf("Clip") returns the setting and the removal of
  // a clip in order.
  if (HasClip())
    AddState(Box("Clip", Clip()));
  else
    AddState("Clip off");
}

}  // namespace qv
