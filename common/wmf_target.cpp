#include "common/wmf_target.h"

#include <algorithm>

namespace qv {
namespace {

// Record functions.
enum : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kSetBkColour = 0x0201,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetTextColour = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDeleteObject = 0x01F0,
  kCreatePen = 0x02FA,
  kCreateFont = 0x02FB,
  kCreateBrush = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kIntersectClip = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kArc = 0x0817,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kAnisotropic = 8;
// The most points one line record holds here; longer lines go in pieces.
constexpr std::size_t kMaxPoints = 8000;
constexpr std::uint32_t kHeaderWords = 9;
constexpr std::uint32_t kEofWords = 3;

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

std::array<std::uint8_t, 22> PlaceableMetafileHeader(int width, int height, int unitsPerInch) {
  ByteWriter w(22);
  w.U32(kPlaceableKey);
  w.I16(0);  // handle
  w.I16(0);  // left
  w.I16(0);  // top
  w.I16(Clamp16(width));
  w.I16(Clamp16(height));
  w.U16(static_cast<std::uint16_t>(unitsPerInch));
  w.U32(0);  // reserved
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < 20; i += 2) sum ^= static_cast<std::uint16_t>(w.bytes()[i] | (w.bytes()[i + 1] << 8));
  w.U16(sum);
  std::array<std::uint8_t, 22> out{};
  std::copy(w.bytes().begin(), w.bytes().end(), out.begin());
  return out;
}

WmfTarget::WmfTarget(int width, int height, bool monochrome) : MetafileTarget(width, height, monochrome) {
  // Logical units fill the placeable box, y down.
  Begin(kSetMapMode, 1);
  records_.U16(kAnisotropic);
  Begin(kSetWindowOrg, 2);
  records_.I16(0);
  records_.I16(0);
  Begin(kSetWindowExt, 2);
  records_.I16(Clamp16(height));
  records_.I16(Clamp16(width));
}

void WmfTarget::Begin(std::uint16_t function, std::uint32_t words) {
  const std::uint32_t size = 3 + words;
  records_.U32(size);
  records_.U16(function);
  maxRecordWords_ = std::max(maxRecordWords_, size);
}

void WmfTarget::Coord(int v) { records_.I16(Clamp16(v)); }

void WmfTarget::Colour(DrawColour colour) { records_.U32(colour.ToColorRef()); }

void WmfTarget::BoxRecord(std::uint16_t function, const DeviceRect& box) {
  Begin(function, 4);
  Coord(box.bottom);
  Coord(box.right);
  Coord(box.top);
  Coord(box.left);
}

void WmfTarget::EncodeCreatePen(int, PenStyle style, int width, DrawColour colour) {
  // The player gives the new object the lowest free slot, as the base
  // class counts them.
  Begin(kCreatePen, 5);
  records_.U16(static_cast<std::uint16_t>(style));
  Coord(width);
  records_.I16(0);
  Colour(colour);
}

void WmfTarget::EncodeCreateBrush(int, bool null, DrawColour colour, int hatch) {
  Begin(kCreateBrush, 4);
  records_.U16(null ? 1 : hatch >= 0 ? 2 : 0);  // hollow, hatched, solid
  Colour(colour);
  records_.U16(static_cast<std::uint16_t>(hatch >= 0 ? hatch : 0));
}

void WmfTarget::EncodeCreateFont(int, const FontSpec& font) {
  Begin(kCreateFont, 9 + 16);
  Coord(font.height);
  Coord(font.width);
  Coord(font.escapement);
  Coord(font.escapement);  // orientation
  Coord(font.weight);
  records_.U8(font.italic ? 1 : 0);
  records_.U8(font.underline ? 1 : 0);
  records_.U8(font.strikeOut ? 1 : 0);
  records_.U8(0);  // Western character set
  records_.U8(0);  // output precision
  records_.U8(0);  // clip precision
  records_.U8(2);  // proof quality
  records_.U8(0);  // pitch and family
  const std::string face = Utf8ToWindows1252(font.face);
  for (std::size_t i = 0; i < 32; ++i) records_.U8(i < 31 && i < face.size() ? face[i] : 0);
}

void WmfTarget::EncodeSelect(int slot) {
  Begin(kSelectObject, 1);
  records_.U16(static_cast<std::uint16_t>(slot));
}

void WmfTarget::EncodeDelete(int slot) {
  Begin(kDeleteObject, 1);
  records_.U16(static_cast<std::uint16_t>(slot));
}

void WmfTarget::EncodeTextColour(DrawColour colour) {
  Begin(kSetTextColour, 2);
  Colour(colour);
}

void WmfTarget::EncodeBackColour(DrawColour colour) {
  Begin(kSetBkColour, 2);
  Colour(colour);
}

void WmfTarget::EncodeBackMode(bool opaque) {
  Begin(kSetBkMode, 1);
  records_.U16(opaque ? 2 : 1);
}

void WmfTarget::EncodeTextAlign(int flags) {
  Begin(kSetTextAlign, 1);
  records_.U16(static_cast<std::uint16_t>(flags));
}

void WmfTarget::EncodeMoveTo(int x, int y) {
  Begin(kMoveTo, 2);
  Coord(y);
  Coord(x);
}

void WmfTarget::EncodeLineTo(int x, int y) {
  Begin(kLineTo, 2);
  Coord(y);
  Coord(x);
}

void WmfTarget::EncodePoly(std::span<const DevicePoint> points, bool closed) {
  // A figure too long for one record is outlined in pieces that share their
  // end points; it is then not filled.
  if (closed && points.size() <= kMaxPoints) {
    Begin(kPolygon, 1 + 2 * static_cast<std::uint32_t>(points.size()));
    records_.U16(static_cast<std::uint16_t>(points.size()));
    for (const DevicePoint& p : points) {
      Coord(p.x);
      Coord(p.y);
    }
    return;
  }
  std::size_t start = 0;
  while (start + 1 < points.size()) {
    const std::size_t n = std::min(kMaxPoints, points.size() - start);
    Begin(kPolyline, 1 + 2 * static_cast<std::uint32_t>(n));
    records_.U16(static_cast<std::uint16_t>(n));
    for (std::size_t i = start; i < start + n; ++i) {
      Coord(points[i].x);
      Coord(points[i].y);
    }
    start += n - 1;
  }
  if (closed && points.size() > kMaxPoints) {
    EncodeMoveTo(points.back().x, points.back().y);
    EncodeLineTo(points.front().x, points.front().y);
  }
}

void WmfTarget::EncodeRectangle(const DeviceRect& box) { BoxRecord(kRectangle, box); }
void WmfTarget::EncodeEllipse(const DeviceRect& box) { BoxRecord(kEllipse, box); }

void WmfTarget::EncodeArc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
  Begin(kArc, 8);
  Coord(end.y);
  Coord(end.x);
  Coord(start.y);
  Coord(start.x);
  Coord(box.bottom);
  Coord(box.right);
  Coord(box.top);
  Coord(box.left);
}

void WmfTarget::EncodePixel(int x, int y, DrawColour colour) {
  Begin(kSetPixel, 4);
  Colour(colour);
  Coord(y);
  Coord(x);
}

void WmfTarget::EncodeText(int x, int y, std::string_view utf8) {
  std::string text = Utf8ToWindows1252(utf8);
  if (text.size() > 0x7FFF) text.resize(0x7FFF);
  const std::uint32_t words = (static_cast<std::uint32_t>(text.size()) + 1) / 2;
  Begin(kTextOut, 1 + words + 2);
  records_.U16(static_cast<std::uint16_t>(text.size()));
  records_.Bytes(text.data(), text.size());
  if (text.size() % 2) records_.U8(0);
  Coord(y);
  Coord(x);
}

void WmfTarget::EncodeSaveState() { Begin(kSaveDc, 0); }

void WmfTarget::EncodeRestoreState() {
  Begin(kRestoreDc, 1);
  records_.I16(-1);
}

void WmfTarget::EncodeIntersectClip(const DeviceRect& box) { BoxRecord(kIntersectClip, box); }

std::vector<std::uint8_t> WmfTarget::Finish() const {
  const std::uint32_t recordWords = static_cast<std::uint32_t>(records_.bytes().size() / 2);
  ByteWriter out;
  const auto placeable = PlaceableMetafileHeader(PictureWidth(), PictureHeight(), kUnitsPerInch);
  out.Bytes(placeable.data(), placeable.size());
  out.U16(1);  // a metafile in memory: no file names inside
  out.U16(kHeaderWords);
  out.U16(0x0300);
  out.U32(kHeaderWords + recordWords + kEofWords);
  out.U16(static_cast<std::uint16_t>(ObjectTableSize()));
  out.U32(std::max(maxRecordWords_, kEofWords));
  out.U16(0);
  out.Bytes(records_.bytes().data(), records_.bytes().size());
  out.U32(kEofWords);
  out.U16(kEof);
  return out.Take();
}

}  // namespace qv
