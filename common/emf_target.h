// Enhanced metafile pictures written through the drawing interface.
//
// Everything drawn on the target becomes the records of an enhanced
// metafile, encoded field by field (little-endian) as the published format
// defines them. The picture's logical unit is 0.01 mm and its frame is
// width x height of them; the file names a 96-dots-per-inch screen as its
// reference device and maps the frame onto it, so players show the picture
// at its real size.
#pragma once

#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "common/metafile_target.h"

namespace qv {

class EmfTarget : public MetafileTarget {
 public:
  // The largest frame side, in 0.01 mm (10 metres): beyond it a size is a
  // mistake, not a wish.
  static constexpr int kMaxSide = 1000000;
  static bool SizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
  }

  // width x height in 0.01 mm; SizeFits must hold.
  EmfTarget(int width, int height, bool monochrome);

  // The whole file: header, the records drawn so far and the end record.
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
  // Starts a record of type and size bytes (size includes the 8-byte head).
  void Begin(std::uint32_t type, std::uint32_t size);
  void OneValue(std::uint32_t type, std::uint32_t value);
  void TwoValues(std::uint32_t type, std::int32_t a, std::int32_t b);
  void BoxRecord(std::uint32_t type, const DeviceRect& box);

  ByteWriter records_;
  std::uint32_t count_ = 0;
  int deviceWidth_ = 0;  // the frame in reference device pixels
  int deviceHeight_ = 0;
};

}  // namespace qv
