/*
 * Turns a picture of RGB rows into bitmap bytes in memory. EncodePackedDib settles the depth,
 * builds the colour table, encodes the pixels, then writes header, table and pixels in that order.
 * Pixels looks up each pixel's table index through NearestColour, except at 24 bits, where the
 * colours go out directly. The order of the table matters, since the pixels store positions in it.
 * BmpFileFromDib reads the sizes back from a packed DIB's own header to work out where its pixels
 * start.
 */
#include "common/dib_writer.h"

#include <unordered_map>

#include "common/byte_codec.h"

namespace qv {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The colour table of a depth (none for 24 bits).
std::vector<Rgb> ColourTable(int bits) {
  if (bits == 1) return {{0, 0, 0}, {255, 255, 255}};
  std::vector<Rgb> t = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  if (bits == 4) return t;
  if (bits != 8) return {};
  // The cube takes indices 16 to 231, its six levels 51 apart so that the last reaches 255.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        t.push_back(
            {static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51), static_cast<std::uint8_t>(b * 51)});
  // The 24 places left after 16 + 216 colours become the greys 10, 20 and on to 240.
  for (int i = 0; t.size() < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(10 + i * 10);
    t.push_back({v, v, v});
  }
  return t;
}

// Maps pixels to the index of their nearest table colour; a picture has few
// distinct colours, so each is looked up once.
class NearestColour {
 public:
  // Keeps a reference, so the table must outlive this object.
  explicit NearestColour(const std::vector<Rgb>& table) : table_(table) {}
  std::uint8_t operator()(const std::uint8_t* p) {
    const std::uint32_t key = (p[0] << 16) | (p[1] << 8) | p[2];
    const auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < table_.size(); ++i) {
      const long dr = p[0] - table_[i].r, dg = p[1] - table_[i].g, db = p[2] - table_[i].b;
      const long d = dr * dr + dg * dg + db * db;
      // The strict comparison lets the first of equal colours win: at 8 bits black is both entry 0
      // and entry 16, and pixels get 0.
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    cache_[key] = static_cast<std::uint8_t>(best);
    return static_cast<std::uint8_t>(best);
  }

 private:
  const std::vector<Rgb>& table_;
  std::unordered_map<std::uint32_t, std::uint8_t> cache_;
};

// Bytes in a row, rounded up to whole 32-bit words: 10 pixels at 4 bits are 40 bits, and (40 + 31)
// / 32 * 4 gives 8 bytes.
std::size_t Stride(int width, int bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

// The pixel bits, the bottom row first: plain rows padded to 32 bits, or
// runs of one colour (RLE8 and RLE4 encoded mode) with an end-of-line mark
// after each row and the end-of-bitmap mark after the last.
std::vector<std::uint8_t> Pixels(const RgbImage& image, DibType type, int bits, const std::vector<Rgb>& table) {
  std::vector<std::uint8_t> out;
  NearestColour nearest(table);
  std::vector<std::uint8_t> row(image.width);
  const bool rle = type == DibType::kRle8 || type == DibType::kRle4;
  const std::size_t stride = Stride(image.width, bits);
  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* src = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    if (bits == 24) {
      const std::size_t start = out.size();
      for (int x = 0; x < image.width; ++x, src += 3) {
        out.push_back(src[2]);
        out.push_back(src[1]);
        out.push_back(src[0]);
      }
      out.resize(start + stride, 0);
      continue;
    }
    for (int x = 0; x < image.width; ++x) row[x] = nearest(src + 3 * x);
    if (rle) {
      int x = 0;
      while (x < image.width) {
        // A run is at least 1, as a count byte of 0 begins a mark, and at most 255 to fit the
        // byte: 300 equal pixels become runs of 255 and 45.
        int run = 1;
        while (x + run < image.width && run < 255 && row[x + run] == row[x]) ++run;
        out.push_back(static_cast<std::uint8_t>(run));
        // An RLE4 run alternates between the two nibbles, so both hold the same index: 9 gives
        // 0x99.
        out.push_back(bits == 4 ? static_cast<std::uint8_t>(row[x] << 4 | row[x]) : row[x]);
        x += run;
      }
      out.push_back(0);
      // After the zero, 0 ends a row and 1 ends the bitmap; row 0, written last, gets only the
      // latter.
      out.push_back(y == 0 ? 1 : 0);
      continue;
    }
    const std::size_t start = out.size();
    out.resize(start + stride, 0);
    for (int x = 0; x < image.width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      // The leftmost pixel takes the highest bits: at 1 bit, x = 10 lands in byte 1, shifted left
      // by 8 - 1 - 2 = 5. The bits are ORed in, so the row has to start as zeros.
      out[start + bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bits - bit % 8));
    }
  }
  return out;
}

}  // namespace

int DibBitsFor(DibType type, int bits) {
  if (type == DibType::kRle8) return 8;
  if (type == DibType::kRle4) return 4;
  if (bits <= 1) return 1;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  return 24;
}

std::vector<std::uint8_t> EncodePackedDib(const RgbImage& image, DibType type, int bits) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxDibSide || image.height > kMaxDibSide) return {};
  if (image.rgb.size() < static_cast<std::size_t>(image.width) * image.height * 3) return {};
  bits = DibBitsFor(type, bits);
  const std::vector<Rgb> table = ColourTable(bits);
  // Encoded before the header is written, because the 40-byte header holds the byte count, which
  // for runs depends on the picture.
  const std::vector<std::uint8_t> pixels = Pixels(image, type, bits, table);
  ByteWriter w;
  if (type == DibType::kOs2) {
    w.U32(12);
    w.U16(static_cast<std::uint16_t>(image.width));
    w.U16(static_cast<std::uint16_t>(image.height));
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(bits));
    for (const Rgb& c : table) {
      w.U8(c.b);
      w.U8(c.g);
      w.U8(c.r);
    }
  } else {
    w.U32(40);
    w.I32(image.width);
    w.I32(image.height);
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(bits));
    w.U32(static_cast<std::uint32_t>(type));  // compression: 0 none, 1 RLE8, 2 RLE4
    w.U32(static_cast<std::uint32_t>(pixels.size()));
    // A colour count of 0 stands for the full table of the depth, and BmpFileFromDib reads it that
    // way.
    w.Zeros(16);  // resolution and colour counts: the defaults
    for (const Rgb& c : table) {
      w.U8(c.b);
      w.U8(c.g);
      w.U8(c.r);
      w.U8(0);
    }
  }
  w.Bytes(pixels.data(), pixels.size());
  return w.Take();
}

std::vector<std::uint8_t> BmpFileFromDib(const std::vector<std::uint8_t>& dib) {
  if (dib.size() < 12) return {};
  ByteReader r(dib);
  const std::uint32_t headerSize = r.U32();
  std::size_t tableSize = 0;
  if (headerSize == 12) {
    r.Seek(10);
    const int bits = r.U16();
    if (bits <= 8) tableSize = 3u << bits;
  } else {
    r.Seek(14);
    const int bits = r.U16();
    r.Seek(32);
    const std::uint32_t used = r.U32();
    if (used != 0)
      tableSize = 4u * used;
    else if (bits <= 8)
      tableSize = 4u << bits;
  }
  if (!r.ok()) return {};
  ByteWriter w;
  w.U16(0x4D42);  // "BM"
  w.U32(static_cast<std::uint32_t>(14 + dib.size()));
  w.U16(0);
  w.U16(0);
  // With the 40-byte header and a full 8-bit table the pixels start at 14 + 40 + 1024 = 1078.
  w.U32(static_cast<std::uint32_t>(14 + headerSize + tableSize));
  w.Bytes(dib.data(), dib.size());
  return w.Take();
}

}  // namespace qv
