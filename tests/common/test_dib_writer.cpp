// Bitmaps of every type and depth: their headers as the layout defines them,
// and their pixels as ImageMagick decodes them.
#include "common/dib_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian reads without a bounds check: the caller must know that the bytes exist. U16
// returns 32 bits so that U32 can shift the upper half by 16 without losing it.
std::uint32_t U16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// An odd-sized picture (rows need padding) of colours every table holds:
// black and white stripes, and with colour a red block and a blue run
// longer than one RLE run.
qv::RgbImage TestImage(bool colour) {
  // 301 pixels take 903 bytes a row at 24 bits, padded to 904, and 38 bytes at 1 bit, padded to
  // 40.
  qv::RgbImage image{301, 7, {}};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t r = 255, g = 255, b = 255;
      // Stripes are three pixels wide and swap colour on each row, so a shifted or flipped row
      // would not match. The later colour rules overwrite them.
      if ((x / 3 + y) % 2) r = g = b = 0;
      if (colour && x < 10 && y < 3) r = 255, g = 0, b = 0;
      if (colour && y == 5) r = 0, g = 0, b = 255;
      image.rgb.insert(image.rgb.end(), {r, g, b});
    }
  return image;
}

struct DibCase {
  const char* name;
  qv::DibType type;
  int bits;     // asked for
  // Differs from the depth asked for where the type fixes it (RLE8 turns 24 into 8, RLE4 turns 1
  // into 4) or where it is rounded up, as 5 to 8.
  int written;  // the depth the file has
  int headerSize;
  int compression;  // -1: the core header has none
  // Two to the power of the written depth up to 8 bits, and 0 at 24 bits, where pixels hold their
  // colours directly.
  int tableEntries;
};

const DibCase kCases[] = {
    {"rgb1", qv::DibType::kRgb, 1, 1, 40, 0, 2},      {"rgb4", qv::DibType::kRgb, 4, 4, 40, 0, 16},
    {"rgb8", qv::DibType::kRgb, 8, 8, 40, 0, 256},    {"rgb24", qv::DibType::kRgb, 24, 24, 40, 0, 0},
    {"rle8", qv::DibType::kRle8, 24, 8, 40, 1, 256},  {"rle4", qv::DibType::kRle4, 1, 4, 40, 2, 16},
    {"os2_1", qv::DibType::kOs2, 1, 1, 12, -1, 2},    {"os2_4", qv::DibType::kOs2, 4, 4, 12, -1, 16},
    {"os2_24", qv::DibType::kOs2, 24, 24, 12, -1, 0}, {"rgb_rounds_up", qv::DibType::kRgb, 5, 8, 40, 0, 256},
};

TEST(DibWriter, HeadersFollowTheTypeAndDepth) {
  const qv::RgbImage image = TestImage(true);
  for (const DibCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes dib = qv::EncodePackedDib(image, c.type, c.bits);
    const Bytes file = qv::BmpFileFromDib(dib);
    // Keeps the unchecked header reads below, which reach up to byte 39, inside the data.
    ASSERT_GT(dib.size(), 40u);
    // The letters "BM", with 'B' (0x42) first in the file.
    EXPECT_EQ(U16(file, 0), 0x4D42u);
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 6), 0u);
    const std::size_t entrySize = c.headerSize == 12 ? 3 : 4;
    // Pixels start after the 14-byte file header, the info header and the table: 14 + 40 + 4 * 256
    // = 1078 for rle8, 14 + 12 + 3 * 2 = 32 for os2_1.
    EXPECT_EQ(U32(file, 10), 14 + c.headerSize + entrySize * c.tableEntries);
    EXPECT_EQ(U32(dib, 0), static_cast<std::uint32_t>(c.headerSize));
    if (c.headerSize == 12) {
      EXPECT_EQ(U16(dib, 4), 301u);
      EXPECT_EQ(U16(dib, 6), 7u);
      EXPECT_EQ(U16(dib, 8), 1u);
      EXPECT_EQ(U16(dib, 10), static_cast<std::uint32_t>(c.written));
    } else {
      EXPECT_EQ(U32(dib, 4), 301u);
      EXPECT_EQ(U32(dib, 8), 7u);
      EXPECT_EQ(U16(dib, 12), 1u);
      EXPECT_EQ(U16(dib, 14), static_cast<std::uint32_t>(c.written));
      EXPECT_EQ(U32(dib, 16), static_cast<std::uint32_t>(c.compression));
      // The image size is what follows the colour table.
      EXPECT_EQ(U32(dib, 20), dib.size() - 40 - 4 * c.tableEntries);
      for (std::size_t at = 24; at < 40; at += 4) EXPECT_EQ(U32(dib, at), 0u);
      // Run-length pixels end with the end-of-bitmap mark.
      if (c.compression != 0) {
        // Stored as the bytes 00 01.
        EXPECT_EQ(U16(dib, dib.size() - 2), 0x0100u);
      }
    }
  }
}

TEST(DibWriter, RefusesPicturesOfNoSizeTooLargeOrShortOfPixels) {
  qv::RgbImage none;
  // Has all its pixels, so only the limit on the side can be what refuses it.
  qv::RgbImage wide{qv::kMaxDibSide + 1, 1, std::vector<std::uint8_t>(3 * (qv::kMaxDibSide + 1), 0)};
  // One byte short of the 10 * 10 * 3 = 300 needed.
  qv::RgbImage shortOfPixels{10, 10, std::vector<std::uint8_t>(299, 0)};
  for (const qv::RgbImage* image : {&none, &wide, &shortOfPixels})
    EXPECT_TRUE(qv::EncodePackedDib(*image, qv::DibType::kRgb, 24).empty());
  // An empty result of a refused picture stays empty here instead of becoming a file with a header
  // only.
  EXPECT_TRUE(qv::BmpFileFromDib({}).empty());
}

TEST(DibWriter, ImageMagickReadsBackEveryPixel) {
  const std::string missing = qvtest::MissingDecoders({"convert"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  qvtest::TempFolder folder;
  for (const DibCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // One bit holds only black and white.
    const qv::RgbImage image = TestImage(c.written > 1);
    const Bytes file = qv::BmpFileFromDib(qv::EncodePackedDib(image, c.type, c.bits));
    const std::string bmp = folder / (std::string(c.name) + ".bmp");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the decoder opens it.
    std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    const std::string raw = folder / (std::string(c.name) + ".rgb");
    // The raw output has no header, just three bytes a pixel in the order of image.rgb: 301 * 7 *
    // 3 = 6321.
    qvtest::RunDecoder("convert", {bmp, "-depth", "8", "rgb:" + raw}, folder / "convert.txt");
    const std::string pixels = qvtest::ReadWholeFile(raw);
    // Must stop the test on a mismatch, because the comparison below takes its length from
    // image.rgb alone.
    ASSERT_EQ(pixels.size(), image.rgb.size());
    // The cast matters where char is signed: 255 would otherwise be compared with -1.
    EXPECT_TRUE(std::equal(image.rgb.begin(), image.rgb.end(), pixels.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
  }
}

}  // namespace
