#include "common/metafile_target.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {
namespace {

// Windows text alignment flags.
constexpr int kAlignRight = 2;
constexpr int kAlignCentre = 6;
constexpr int kAlignBottom = 8;
constexpr int kAlignBaseline = 24;

// The next code point of UTF-8 text at *i; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t* i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(*i);
  int extra = 0;
  char32_t cp = 0;
  if (b < 0x80) {
    ++*i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    ++*i;
    return 0xFFFD;
  }
  if (*i + extra >= s.size()) {
    *i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(*i + k);
    if ((c & 0xC0) != 0x80) {
      *i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  *i += extra + 1;
  return cp > 0x10FFFF ? 0xFFFD : cp;
}

// The Windows Western code page's characters 0x80-0x9F (0 = unassigned).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int HatchNumber(BrushStyle style) {
  switch (style) {
    case BrushStyle::HorizontalHatch: return 0;
    case BrushStyle::VerticalHatch: return 1;
    // The Windows "forward" hatch falls from top left to bottom right: it is
    // this target's backward diagonal, and the other way round.
    case BrushStyle::BackwardDiagonalHatch: return 2;
    case BrushStyle::ForwardDiagonalHatch: return 3;
    case BrushStyle::CrossHatch: return 4;
    case BrushStyle::DiagonalCrossHatch: return 5;
    default: return -1;
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = NextCodePoint(text, &i);
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = NextCodePoint(text, &i);
    char c = '?';
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      c = static_cast<char>(cp);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] != 0 && kCp1252High[k] == cp) c = static_cast<char>(0x80 + k);
    }
    out.push_back(c);
  }
  return out;
}

MetafileTarget::MetafileTarget(int width, int height, bool monochrome)
    : DrawTarget(DeviceInfo{DeviceKind::Vector, width, height, 1000, 1000, monochrome}),
      width_(width),
      height_(height) {}

FontMetrics MetafileTarget::Metrics() const {
  const int h = Font().height == 0 ? 16 : std::abs(Font().height);
  FontMetrics m;
  m.height = h;
  m.ascent = h * 4 / 5;
  m.descent = h - m.ascent;
  m.averageWidth = std::max(1, h / 2);
  return m;
}

TextSize MetafileTarget::TextExtent(std::string_view text) const {
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    NextCodePoint(text, &i);
    ++chars;
  }
  const FontMetrics m = Metrics();
  return {static_cast<int>(chars) * m.averageWidth, m.height};
}

DevicePoint MetafileTarget::Map(int x, int y) const {
  return {MappingOrigin().x + static_cast<int>(std::lround(x * MappingScaleX())),
          MappingOrigin().y + static_cast<int>(std::lround(y * MappingScaleY()))};
}

DeviceRect MetafileTarget::MapBox(const DeviceRect& box) const {
  const DevicePoint a = Map(box.left, box.top);
  const DevicePoint b = Map(box.right, box.bottom);
  return Ordered({a.x, a.y, b.x, b.y});
}

int MetafileTarget::MapLength(int length) const {
  return static_cast<int>(std::lround(std::abs(length * MappingScaleY())));
}

void MetafileTarget::ApplyMapping() {
  // Pen widths and font sizes follow the scale.
  pen_.changed = true;
  font_.changed = true;
}

int MetafileTarget::TakeSlot() {
  if (static_cast<int>(slots_.size()) < firstSlot_) slots_.resize(firstSlot_, true);
  for (std::size_t i = firstSlot_; i < slots_.size(); ++i) {
    if (!slots_[i]) {
      slots_[i] = true;
      return static_cast<int>(i);
    }
  }
  slots_.push_back(true);
  return static_cast<int>(slots_.size()) - 1;
}

void MetafileTarget::FreeSlot(int slot) {
  if (slot >= 0 && slot < static_cast<int>(slots_.size())) slots_[slot] = false;
}

// The new object is selected before the old one is deleted: a device never
// has a deleted object selected. An object a saved state still holds lives
// on until that state is restored.
void MetafileTarget::ReplaceObject(ObjectState* state, int slot) {
  EncodeSelect(slot);
  const int old = state->slot;
  state->slot = slot;
  state->selected = true;
  state->changed = false;
  if (old < 0) return;
  if (std::find(savedSlots_.begin(), savedSlots_.end(), old) != savedSlots_.end()) {
    deferredDeletes_.push_back(old);
    return;
  }
  EncodeDelete(old);
  FreeSlot(old);
}

void MetafileTarget::SelectPen() {
  if (pen_.changed || pen_.slot < 0) {
    const int slot = TakeSlot();
    const PenSpec& p = Pen();
    EncodeCreatePen(slot, p.style, std::max(1, MapLength(p.width)), p.colour);
    ReplaceObject(&pen_, slot);
  } else if (!pen_.selected) {
    EncodeSelect(pen_.slot);
    pen_.selected = true;
  }
}

void MetafileTarget::SelectBrush() {
  if (brush_.changed || brush_.slot < 0) {
    const int slot = TakeSlot();
    const BrushSpec& b = Brush();
    EncodeCreateBrush(slot, b.style == BrushStyle::Null, b.colour, HatchNumber(b.style));
    ReplaceObject(&brush_, slot);
  } else if (!brush_.selected) {
    EncodeSelect(brush_.slot);
    brush_.selected = true;
  }
}

void MetafileTarget::SelectFont() {
  if (font_.changed || font_.slot < 0) {
    const int slot = TakeSlot();
    FontSpec f = Font();
    if (f.height != 0) f.height = (f.height < 0 ? -1 : 1) * std::max(1, MapLength(f.height));
    f.width = MapLength(f.width);
    EncodeCreateFont(slot, f);
    ReplaceObject(&font_, slot);
  } else if (!font_.selected) {
    EncodeSelect(font_.slot);
    font_.selected = true;
  }
}

void MetafileTarget::SelectTextState() {
  SelectFont();
  if (coloursChanged_) {
    coloursChanged_ = false;
    if (textColour_ != TextColour()) EncodeTextColour(*(textColour_ = TextColour()));
    if (backColour_ != TextBackground()) EncodeBackColour(*(backColour_ = TextBackground()));
    if (opaque_ != OpaqueText()) EncodeBackMode(*(opaque_ = OpaqueText()));
  }
  if (alignChanged_) {
    alignChanged_ = false;
    int flags = 0;
    if (HAlign() == TextHAlign::Centre) flags |= kAlignCentre;
    if (HAlign() == TextHAlign::Right) flags |= kAlignRight;
    if (VAlign() == TextVAlign::Baseline) flags |= kAlignBaseline;
    if (VAlign() == TextVAlign::Bottom) flags |= kAlignBottom;
    if (align_ != flags) EncodeTextAlign(*(align_ = flags));
  }
}

void MetafileTarget::PrepareShape() {
  SelectPen();
  SelectBrush();
  // Hatched brushes fill their gaps in the back colour when opaque; shapes
  // are always drawn with transparent gaps, as text decides for itself.
  if (opaque_ != false && Brush().style != BrushStyle::Solid && Brush().style != BrushStyle::Null) {
    EncodeBackMode(*(opaque_ = false));
    coloursChanged_ = true;
  }
}

void MetafileTarget::ForgetDeviceState() {
  pen_.selected = brush_.selected = font_.selected = false;
  textColour_.reset();
  backColour_.reset();
  opaque_.reset();
  align_.reset();
  coloursChanged_ = alignChanged_ = true;
}

void MetafileTarget::AfterRestore() {
  // The restored state has its own objects and text state selected.
  ForgetDeviceState();
  if (pen_.slot >= 0) SelectPen();
  if (brush_.slot >= 0) SelectBrush();
  if (font_.slot >= 0) SelectFont();
  for (int slot : deferredDeletes_) {
    EncodeDelete(slot);
    FreeSlot(slot);
  }
  deferredDeletes_.clear();
  savedSlots_.clear();
}

void MetafileTarget::ApplyClip() {
  if (clipSaved_) {
    EncodeRestoreState();
    clipSaved_ = false;
    AfterRestore();
  }
  if (!HasClip()) return;
  // The clip narrows the device's clip region; a saved state is the only
  // way back to the whole picture.
  EncodeSaveState();
  // Some players start a saved state's copy with default text colours:
  // everything is given again.
  ForgetDeviceState();
  clipSaved_ = true;
  savedSlots_ = {pen_.slot, brush_.slot, font_.slot};
  const DeviceRect box = MapBox(Clip());
  EncodeIntersectClip(box);
}

void MetafileTarget::DrawLine(int x1, int y1, int x2, int y2) {
  SelectPen();
  const DevicePoint a = Map(x1, y1);
  const DevicePoint b = Map(x2, y2);
  EncodeMoveTo(a.x, a.y);
  EncodeLineTo(b.x, b.y);
}

void MetafileTarget::DrawPolyline(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  SelectPen();
  mapped_.clear();
  for (const DevicePoint& p : points) mapped_.push_back(Map(p.x, p.y));
  EncodePoly(mapped_, false);
}

void MetafileTarget::DrawPolygon(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  PrepareShape();
  mapped_.clear();
  for (const DevicePoint& p : points) mapped_.push_back(Map(p.x, p.y));
  EncodePoly(mapped_, true);
}

void MetafileTarget::DrawRectangle(const DeviceRect& box) {
  PrepareShape();
  EncodeRectangle(MapBox(box));
}

void MetafileTarget::DrawEllipse(const DeviceRect& box) {
  PrepareShape();
  EncodeEllipse(MapBox(box));
}

void MetafileTarget::DrawArc(const DeviceRect& box, double startDeg, double endDeg) {
  SelectPen();
  const DeviceRect b = MapBox(box);
  // The radial points lie on the rays from the centre at the two angles
  // (counter-clockwise on the page, whose y axis points down).
  const double cx = (b.left + b.right) / 2.0;
  const double cy = (b.top + b.bottom) / 2.0;
  const double rx = (b.right - b.left) / 2.0;
  const double ry = (b.bottom - b.top) / 2.0;
  const auto ray = [&](double deg) {
    const double a = deg * std::numbers::pi / 180.0;
    return DevicePoint{static_cast<int>(std::lround(cx + rx * std::cos(a))),
                       static_cast<int>(std::lround(cy - ry * std::sin(a)))};
  };
  EncodeArc(b, ray(startDeg), ray(endDeg));
}

void MetafileTarget::SetPixel(int x, int y, DrawColour colour) {
  const DevicePoint p = Map(x, y);
  EncodePixel(p.x, p.y, NearestColour(colour));
}

void MetafileTarget::DrawText(int x, int y, std::string_view text) {
  if (text.empty()) return;
  SelectTextState();
  const DevicePoint p = Map(x, y);
  EncodeText(p.x, p.y, text);
}

// The whole picture in one colour: a borderless filled box over all of it
// (the clip of the moment still applies).
void MetafileTarget::Clear(DrawColour colour) {
  const PenSpec pen = Pen();
  const BrushSpec brush = Brush();
  SetPen(PenSpec{PenStyle::Null, 1, colour});
  SetBrush(BrushSpec{BrushStyle::Solid, colour});
  PrepareShape();
  EncodeRectangle({0, 0, width_ + 1, height_ + 1});
  SetPen(pen);
  SetBrush(brush);
}

}  // namespace qv
