/*
 * Turns drawing calls into the bytes of an enhanced metafile. The constructor writes the mapping
 * records first, and the Encode methods then append theirs to the shared buffer records_, each
 * started through Begin, which also counts it. A record states its size before its fields follow,
 * so the two must be kept in step by hand. Finish leaves buffer and count as they are and wraps a
 * copy between a header and an end record, so it can be called again after more drawing.
 */
#include "common/emf_target.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Record types.
enum : std::uint32_t {
  kHeader = 1,
  kPolygon = 3,
  kPolyline = 4,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kEof = 14,
  kSetPixel = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetTextAlign = 22,
  kSetTextColour = 24,
  kSetBkColour = 25,
  kMoveTo = 27,
  kIntersectClip = 30,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrush = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kArc = 45,
  kLineTo = 54,
  kCreateFont = 82,
  kTextOut = 84,
};

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kHeaderSize = 108;
constexpr std::uint32_t kEofSize = 20;
constexpr std::uint32_t kAnisotropic = 8;

// The reference device: a 1920 x 1080 screen of 96 dots per inch.
constexpr int kDevicePixelsX = 1920;
constexpr int kDevicePixelsY = 1080;
// 508000 microns are 20 inches, and 1920 / 20 gives the 96 dots; 285750 are 11.25 inches, and 1080
// / 11.25 gives the same.
constexpr int kDeviceMicronsX = 508000;
constexpr int kDeviceMicronsY = 285750;

// The product is taken in double because it can outgrow an int: 1000000 units give 19200000000. A
// width of 21000 comes to 793.7 and so 794 pixels, while a width of 10 rounds to 0 and is raised
// to 1, so no extent is ever zero.
int ToDevice(int hundredthsMm, int pixels, int microns) {
  return std::max(1, static_cast<int>(std::lround(hundredthsMm * 10.0 * pixels / microns)));
}

}  // namespace

EmfTarget::EmfTarget(int width, int height, bool monochrome)
    : MetafileTarget(width, height, monochrome),
      deviceWidth_(ToDevice(width, kDevicePixelsX, kDeviceMicronsX)),
      deviceHeight_(ToDevice(height, kDevicePixelsY, kDeviceMicronsY)) {
  // Slot 0 of an enhanced metafile's object table is the picture itself.
  SetFirstObjectSlot(1);
  // Logical units are 0.01 mm, y down, the frame mapped onto its pixels.
  OneValue(kSetMapMode, kAnisotropic);
  TwoValues(kSetWindowOrg, 0, 0);
  // Extents take effect only under a mapping mode that lets them be set, so the mode record goes
  // before them. With a width of 21000, that many units fall on 794 pixels.
  TwoValues(kSetWindowExt, width, height);
  TwoValues(kSetViewportOrg, 0, 0);
  TwoValues(kSetViewportExt, deviceWidth_, deviceHeight_);
}

// size must match what the caller writes next, since players step from record to record by it.
void EmfTarget::Begin(std::uint32_t type, std::uint32_t size) {
  records_.U32(type);
  records_.U32(size);
  ++count_;
}

void EmfTarget::OneValue(std::uint32_t type, std::uint32_t value) {
  Begin(type, 12);
  records_.U32(value);
}

void EmfTarget::TwoValues(std::uint32_t type, std::int32_t a, std::int32_t b) {
  Begin(type, 16);
  records_.I32(a);
  records_.I32(b);
}

void EmfTarget::BoxRecord(std::uint32_t type, const DeviceRect& box) {
  Begin(type, 24);
  records_.I32(box.left);
  records_.I32(box.top);
  records_.I32(box.right);
  records_.I32(box.bottom);
}

void EmfTarget::EncodeCreatePen(int slot, PenStyle style, int width, DrawColour colour) {
  Begin(kCreatePen, 28);
  records_.U32(slot);
  // The enum's value goes out unchanged, so PenStyle must number its styles as the format does.
  records_.U32(static_cast<std::uint32_t>(style));
  records_.I32(width);
  records_.I32(0);
  records_.U32(colour.ToColorRef());
}

void EmfTarget::EncodeCreateBrush(int slot, bool null, DrawColour colour, int hatch) {
  Begin(kCreateBrush, 24);
  records_.U32(slot);
  // null wins over a hatch, and a negative hatch means none.
  records_.U32(null ? 1 : hatch >= 0 ? 2 : 0);  // hollow, hatched, solid
  records_.U32(colour.ToColorRef());
  records_.U32(hatch >= 0 ? hatch : 0);
}

void EmfTarget::EncodeCreateFont(int slot, const FontSpec& font) {
  // The font record holds the plain 92-byte logical font.
  Begin(kCreateFont, 104);
  records_.U32(slot);
  records_.I32(font.height);
  records_.I32(font.width);
  records_.I32(font.escapement);
  records_.I32(font.escapement);  // orientation
  records_.I32(font.weight);
  records_.U8(font.italic ? 1 : 0);
  records_.U8(font.underline ? 1 : 0);
  records_.U8(font.strikeOut ? 1 : 0);
  records_.U8(1);  // default character set
  records_.U8(0);  // output precision
  records_.U8(0);  // clip precision
  records_.U8(2);  // proof quality
  records_.U8(0);  // pitch and family
  const std::u16string face = Utf8ToUtf16(font.face);
  // The face field has a fixed 32 units: a longer name is cut to 31 and the rest is zeros, so a
  // terminator is always there. Its 64 bytes and the 28 before it make the 92.
  for (std::size_t i = 0; i < 32; ++i) records_.U16(i < 31 && i < face.size() ? face[i] : 0);
}

void EmfTarget::EncodeSelect(int slot) { OneValue(kSelectObject, slot); }
void EmfTarget::EncodeDelete(int slot) { OneValue(kDeleteObject, slot); }
void EmfTarget::EncodeTextColour(DrawColour colour) { OneValue(kSetTextColour, colour.ToColorRef()); }
void EmfTarget::EncodeBackColour(DrawColour colour) { OneValue(kSetBkColour, colour.ToColorRef()); }
void EmfTarget::EncodeBackMode(bool opaque) { OneValue(kSetBkMode, opaque ? 2 : 1); }
void EmfTarget::EncodeTextAlign(int flags) { OneValue(kSetTextAlign, flags); }
void EmfTarget::EncodeMoveTo(int x, int y) { TwoValues(kMoveTo, x, y); }
void EmfTarget::EncodeLineTo(int x, int y) { TwoValues(kLineTo, x, y); }

// points must not be empty, as the bounds start from the first one. Three points make a record of
// 28 + 24 = 52 bytes.
void EmfTarget::EncodePoly(std::span<const DevicePoint> points, bool closed) {
  DeviceRect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const DevicePoint& p : points) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  Begin(closed ? kPolygon : kPolyline, static_cast<std::uint32_t>(28 + 8 * points.size()));
  records_.I32(bounds.left);
  records_.I32(bounds.top);
  records_.I32(bounds.right);
  records_.I32(bounds.bottom);
  records_.U32(static_cast<std::uint32_t>(points.size()));
  for (const DevicePoint& p : points) {
    records_.I32(p.x);
    records_.I32(p.y);
  }
}

void EmfTarget::EncodeRectangle(const DeviceRect& box) { BoxRecord(kRectangle, box); }
void EmfTarget::EncodeEllipse(const DeviceRect& box) { BoxRecord(kEllipse, box); }

void EmfTarget::EncodeArc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
  Begin(kArc, 40);
  records_.I32(box.left);
  records_.I32(box.top);
  records_.I32(box.right);
  records_.I32(box.bottom);
  records_.I32(start.x);
  records_.I32(start.y);
  records_.I32(end.x);
  records_.I32(end.y);
}

void EmfTarget::EncodePixel(int x, int y, DrawColour colour) {
  Begin(kSetPixel, 20);
  records_.I32(x);
  records_.I32(y);
  records_.U32(colour.ToColorRef());
}

void EmfTarget::EncodeText(int x, int y, std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  const std::uint32_t chars = static_cast<std::uint32_t>(text.size());
  constexpr std::uint32_t kStringAt = 76;
  // The string is padded to a multiple of 4 so that the advances after it stay aligned: 3 units
  // take 6 bytes, rounded up to 8, which puts the advances at 84 and makes the record 96 bytes
  // long.
  const std::uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
  const std::uint32_t dxAt = kStringAt + stringBytes;
  Begin(kTextOut, dxAt + 4 * chars);
  // Bounds not computed: all four fields as the format's "not set".
  records_.I32(0);
  records_.I32(0);
  records_.I32(-1);
  records_.I32(-1);
  records_.U32(1);  // compatible graphics mode
  records_.F32(0);  // scales: unused in that mode
  records_.F32(0);
  records_.I32(x);
  records_.I32(y);
  records_.U32(chars);
  records_.U32(kStringAt);
  records_.U32(0);  // options: neither clipped nor opaque-boxed
  records_.I32(0);
  records_.I32(0);
  records_.I32(-1);
  records_.I32(-1);
  records_.U32(dxAt);
  for (char16_t c : text) records_.U16(c);
  if (chars % 2) records_.U16(0);
  // The character advances, as this target estimates them.
  const int advance = Metrics().averageWidth;
  // The scale's sign is dropped so that a mirrored mapping still gives positive advances. Each
  // UTF-16 unit gets the same one, at least 1.
  const int scaled = std::max(1, static_cast<int>(std::lround(advance * std::abs(MappingScaleX()))));
  for (std::uint32_t i = 0; i < chars; ++i) records_.I32(scaled);
}

void EmfTarget::EncodeSaveState() { Begin(kSaveDc, 8); }

void EmfTarget::EncodeRestoreState() {
  Begin(kRestoreDc, 12);
  // -1 names the most recently saved state.
  records_.I32(-1);
}

void EmfTarget::EncodeIntersectClip(const DeviceRect& box) { BoxRecord(kIntersectClip, box); }

std::vector<std::uint8_t> EmfTarget::Finish() const {
  const std::uint32_t total = kHeaderSize + static_cast<std::uint32_t>(records_.bytes().size()) + kEofSize;
  ByteWriter out;
  out.U32(kHeader);
  out.U32(kHeaderSize);
  // Bounds in reference device pixels, frame in 0.01 mm; both inclusive.
  out.I32(0);
  out.I32(0);
  out.I32(deviceWidth_ - 1);
  out.I32(deviceHeight_ - 1);
  out.I32(0);
  out.I32(0);
  out.I32(PictureWidth() - 1);
  out.I32(PictureHeight() - 1);
  out.U32(kSignature);
  out.U32(0x10000);
  out.U32(total);
  // The header and the end record do not go through Begin, so they are added here.
  out.U32(count_ + 2);
  // Slot 0 counts as an entry too, so the table is never smaller than 1.
  out.U16(static_cast<std::uint16_t>(std::max(1, ObjectTableSize())));
  out.U16(0);
  out.U32(0);  // no description
  out.U32(0);
  out.U32(0);  // no palette
  out.I32(kDevicePixelsX);
  out.I32(kDevicePixelsY);
  out.I32(kDeviceMicronsX / 1000);
  // Whole millimetres, rounded: 285.75 becomes 286. The exact size follows below in microns.
  out.I32((kDeviceMicronsY + 500) / 1000);
  out.U32(0);  // no pixel format
  out.U32(0);
  out.U32(0);  // no OpenGL records
  out.I32(kDeviceMicronsX);
  out.I32(kDeviceMicronsY);
  out.Bytes(records_.bytes().data(), records_.bytes().size());
  out.U32(kEof);
  out.U32(kEofSize);
  out.U32(0);  // no palette entries
  out.U32(16);
  // The end record repeats its size as its last field.
  out.U32(kEofSize);
  return out.Take();
}

}  // namespace qv
