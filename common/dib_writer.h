// Device-independent bitmaps (the pixel layout of .bmp files) of a picture,
// encoded field by field as the published format defines them: the 40-byte
// information header with plain, RLE8 or RLE4 pixels, or the 12-byte OS/2
// core header; 1, 4, 8 or 24 bits per pixel with the colour table those
// depths need.
//
// Pictures with fewer than 24 bits take each pixel's nearest colour of a
// fixed table: black and white (1 bit), the sixteen colours the drawings
// use (4 bits), and those with a 6 x 6 x 6 colour cube and a grey ramp
// (8 bits).
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// A picture as rows of red, green, blue bytes, the top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

enum class DibType { kRgb = 0, kRle8 = 1, kRle4 = 2, kOs2 = 3 };

// The largest side a bitmap picture has here; the OS/2 header's fields hold
// at most 65535.
constexpr int kMaxDibSide = 20000;

// The bits per pixel a type writes: RLE8 always 8, RLE4 always 4; the
// others 1, 4, 8 or 24 (anything else rounds up to the next of those).
int DibBitsFor(DibType type, int bits);

// The packed DIB (header, colour table, pixels) of image; empty when the
// image has no size or a side beyond kMaxDibSide, or its pixels are short.
std::vector<std::uint8_t> EncodePackedDib(const RgbImage& image, DibType type, int bits);

// A .bmp file: the 14-byte file header, then the packed DIB unchanged.
// Empty for an empty DIB.
std::vector<std::uint8_t> BmpFileFromDib(const std::vector<std::uint8_t>& dib);

}  // namespace qv
