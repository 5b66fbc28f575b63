// Placeable Windows metafile pictures written through the drawing interface.
//
// Everything drawn on the target becomes the records of a Windows metafile,
// encoded field by field (little-endian) as the published format defines
// them, behind the 22-byte placeable header that gives the picture its size:
// width x height logical units at 1000 units to the inch. The format's
// coordinates and counts are 16-bit: a size must fit them (SizeFits) before
// a target is made, coordinates beyond them are held at the edge, and long
// lines are written in pieces.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "common/metafile_target.h"

namespace qv {

// The placeable header of a picture width x height units at unitsPerInch,
// its checksum over the ten words before it.
std::array<std::uint8_t, 22> PlaceableMetafileHeader(int width, int height, int unitsPerInch);

class WmfTarget : public MetafileTarget {
 public:
  static constexpr int kMaxSide = 32767;
  static constexpr int kUnitsPerInch = 1000;
  static bool SizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
  }

  // SizeFits(width, height) must hold.
  WmfTarget(int width, int height, bool monochrome);

  // The whole file: placeable header, metafile header, the records drawn so
  // far and the end record.
  std::vector<std::uint8_t> Finish() const;

 protected:
  void EncodeCreatePen(int slot, PenStyle style, int width, DrawColour colour) override;
  void EncodeCreateBrush(int slot, bool null, DrawColour colour, int hatch) override;
  void EncodeCreateFont(int slot, const FontSpec& font) override;
  void EncodeSelect(int slot) override;
  void EncodeDelete(int slot) override;
  void EncodeTextColour(DrawColour colour) override;
  void EncodeBackColour(DrawColour colour) override;
  void EncodeBackMode(bool opaque) override;
  void EncodeTextAlign(int flags) override;
  void EncodeMoveTo(int x, int y) override;
  void EncodeLineTo(int x, int y) override;
  void EncodePoly(std::span<const DevicePoint> points, bool closed) override;
  void EncodeRectangle(const DeviceRect& box) override;
  void EncodeEllipse(const DeviceRect& box) override;
  void EncodeArc(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
  void EncodePixel(int x, int y, DrawColour colour) override;
  void EncodeText(int x, int y, std::string_view utf8) override;
  void EncodeSaveState() override;
  void EncodeRestoreState() override;
  void EncodeIntersectClip(const DeviceRect& box) override;

 private:
  // Starts a record of function with words 16-bit parameter words.
  void Begin(std::uint16_t function, std::uint32_t words);
  void Coord(int v);
  void Colour(DrawColour colour);
  // Box parameters in the format's order: bottom, right, top, left.
  void BoxRecord(std::uint16_t function, const DeviceRect& box);

  ByteWriter records_;
  std::uint32_t maxRecordWords_ = 0;
};

}  // namespace qv
