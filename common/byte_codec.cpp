/*
 * Turns integers, floating-point values and fixed or counted text into little-endian bytes and
 * back, in memory through ByteReader and ByteWriter and on stdio streams through free functions.
 * Sequential reads go through Take, which checks the bounds and moves the cursor; sequential
 * writes go through Room, which does so on top of RoomAt. The At variants check their own range
 * and leave the cursor alone. Counted strings from memory and from streams meet in
 * ReadCountedText, so both follow the same rules for empty, too long and cut-off text.
 */
#include "common/byte_codec.h"

#include <cstdio>
#include <cstring>

#include "common/regular_file.h"

namespace qv {
namespace {

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts because p[3] << 24 on a promoted int could run into the sign
// bit. Bytes 78 56 34 12 give 0x12345678 whatever the byte order of the host.
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Get64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// ---- ByteReader ----

void ByteReader::Fail(const std::string& why) {
  // The first reason is kept: a failed reader refuses each later sequential read, and those would
  // otherwise replace the cause with a follow-up message.
  if (ok_) error_ = why;
  ok_ = false;
}

bool ByteReader::TakeFailed() {
  Fail("unexpected end of data at byte " + std::to_string(pos_));
  return false;
}

void ByteReader::Seek(std::size_t pos) {
  // The position just past the last byte is allowed. Anything beyond it fails the reader and
  // leaves the cursor where it was.
  if (pos > size_) {
    Fail("seek past the end of data to byte " + std::to_string(pos));
    return;
  }
  pos_ = pos;
}

void ByteReader::Skip(std::size_t n) {
  const std::uint8_t* p;
  Take(n, &p);
}

float ByteReader::F32() {
  std::uint32_t u = U32();
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
double ByteReader::F64() {
  std::uint64_t u = U64();
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

bool ByteReader::Bytes(void* out, std::size_t n) {
  const std::uint8_t* p;
  if (!Take(n, &p)) {
    // The tests of n keep null pointers of an empty range away from memset and memcpy, which may
    // not be given them even for 0 bytes.
    if (n) std::memset(out, 0, n);
    return false;
  }
  if (n) std::memcpy(out, p, n);
  return true;
}

std::string ByteReader::FixedText(std::size_t width) {
  const std::uint8_t* p;
  // The cursor moves by the whole width wherever the NUL stands: with width 8 and "ab" before the
  // NUL, the next field still starts 8 bytes on.
  if (!Take(width, &p)) return std::string();
  std::size_t len = 0;
  while (len < width && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

std::int32_t ByteReader::I32At(std::size_t offset) const {
  // With offset > size_ ruled out first, size_ - offset cannot wrap, as offset + 4 could. A range
  // that does not fit gives 0 without changing ok(), and an earlier failure does not stop this
  // read.
  if (offset > size_ || size_ - offset < 4) return 0;
  return static_cast<std::int32_t>(Get32(data_ + offset));
}
std::int16_t ByteReader::I16At(std::size_t offset) const {
  if (offset > size_ || size_ - offset < 2) return 0;
  return static_cast<std::int16_t>(Get16(data_ + offset));
}
double ByteReader::F64At(std::size_t offset) const {
  if (offset > size_ || size_ - offset < 8) return 0;
  std::uint64_t u = Get64(data_ + offset);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
std::string ByteReader::FixedTextAt(std::size_t offset, std::size_t width) const {
  if (offset > size_ || size_ - offset < width) return std::string();
  const std::uint8_t* p = data_ + offset;
  std::size_t len = 0;
  while (len < width && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

// ---- ByteWriter ----

std::uint8_t* ByteWriter::RoomAt(std::size_t offset, std::size_t n) {
  // A fixed image never grows: a range that does not fit marks the writer failed and gives
  // nullptr. A growing one is extended with zeros to the end of the range. The pointer holds only
  // until the next growth, which may move the bytes.
  if (fixed_) {
    if (offset > bytes_.size() || n > bytes_.size() - offset) {
      ok_ = false;
      return nullptr;
    }
  } else if (offset + n > bytes_.size()) {
    bytes_.resize(offset + n, 0);
  }
  return bytes_.data() + offset;
}

std::uint8_t* ByteWriter::Room(std::size_t n) {
  std::uint8_t* p = RoomAt(pos_, n);
  // The cursor moves only when there was room, so after a failed write a smaller one may still
  // land at the same position; ok() stays false.
  if (p) pos_ += n;
  return p;
}

void ByteWriter::Seek(std::size_t pos) {
  if (fixed_ && pos > bytes_.size()) {
    ok_ = false;
    return;
  }
  // The gap is filled at once, so bytes() reaches the new position even if nothing is written
  // there.
  if (!fixed_ && pos > bytes_.size()) bytes_.resize(pos, 0);
  pos_ = pos;
}

void ByteWriter::U8(std::uint8_t v) {
  if (auto* p = Room(1)) p[0] = v;
}
void ByteWriter::U16(std::uint16_t v) {
  if (auto* p = Room(2)) Put16(p, v);
}
void ByteWriter::U32(std::uint32_t v) {
  if (auto* p = Room(4)) Put32(p, v);
}
void ByteWriter::U64(std::uint64_t v) {
  if (auto* p = Room(8)) Put64(p, v);
}
void ByteWriter::F32(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
}
void ByteWriter::F64(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  U64(u);
}
void ByteWriter::Bytes(const void* data, std::size_t n) {
  if (auto* p = Room(n); p && n) std::memcpy(p, data, n);
}
void ByteWriter::Zeros(std::size_t n) {
  if (auto* p = Room(n); p && n) std::memset(p, 0, n);
}
void ByteWriter::FixedText(std::string_view text, std::size_t width) {
  std::uint8_t* p = Room(width);
  if (!p || width == 0) return;
  // Clearing the field first pads a short text, and the cut at width - 1 keeps the last byte a
  // NUL. With width 4, "ab" gives a b 0 0 and "abcd" gives a b c 0.
  std::memset(p, 0, width);
  std::size_t n = text.size() < width ? text.size() : width - 1;
  std::memcpy(p, text.data(), n);
}

void ByteWriter::I32At(std::size_t offset, std::int32_t v) {
  if (auto* p = RoomAt(offset, 4)) Put32(p, static_cast<std::uint32_t>(v));
}
void ByteWriter::I16At(std::size_t offset, std::int16_t v) {
  if (auto* p = RoomAt(offset, 2)) Put16(p, static_cast<std::uint16_t>(v));
}
void ByteWriter::F64At(std::size_t offset, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  if (auto* p = RoomAt(offset, 8)) Put64(p, u);
}
void ByteWriter::FixedTextAt(std::size_t offset, std::string_view text, std::size_t width) {
  std::uint8_t* p = RoomAt(offset, width);
  if (!p || width == 0) return;
  std::memset(p, 0, width);
  std::size_t n = text.size() < width ? text.size() : width - 1;
  std::memcpy(p, text.data(), n);
}

// ---- counted strings ----

namespace {

// The text of a counted string whose count was read as length: bytes(out,
// n) reads the n bytes that follow. The text is read straight into its
// string (a big schematic holds hundreds of thousands of them); its stored
// last byte is not trusted, so it is read with the text and dropped, and
// the text ends at its first NUL.
template <typename ReadBytes>
CountedString ReadCountedText(std::int32_t length, std::size_t capacity, ReadBytes bytes) {
  CountedString cs;
  cs.length = length;
  if (length <= 0) {
    cs.result = CountedStringResult::Empty;
    return cs;
  }
  // The count is held to capacity before the string is sized, so a damaged length cannot ask for
  // up to 2 GB. The cast is sound because zero and negative counts have already left.
  if (static_cast<std::size_t>(length) > capacity) {
    cs.result = CountedStringResult::TooLong;
    return cs;
  }
  cs.text.resize(static_cast<std::size_t>(length) + 1);
  // A cut-off text gives the default ReadError with length 0, not the part that was read.
  if (!bytes(cs.text.data(), cs.text.size())) return {};
  cs.text.resize(static_cast<std::size_t>(length));
  // The stored count stays in length even when the text is shorter: a count of 3 reads 4 bytes,
  // drops the fourth, and a NUL in second place leaves 1 character.
  const std::size_t nul = cs.text.find('\0');
  if (nul != std::string::npos) cs.text.resize(nul);
  cs.result = CountedStringResult::Ok;
  return cs;
}

CountedString ReadCounted(ByteReader& in, std::size_t capacity, bool wide) {
  std::int32_t length = wide ? in.I32() : in.I16();
  // A failed read of the count gives 0, which would pass for an empty string without this test.
  if (!in.ok()) return {};
  return ReadCountedText(length, capacity, [&](char* out, std::size_t n) { return in.Bytes(out, n); });
}

CountedString ReadCountedFile(std::FILE* f, std::size_t capacity, bool wide) {
  std::int32_t length = 0;
  if (wide) {
    if (!ReadLE32(f, &length)) return {};
  } else {
    std::int16_t l16;
    if (!ReadLE16(f, &l16)) return {};
    length = l16;
  }
  return ReadCountedText(length, capacity, [&](char* out, std::size_t n) { return ReadFileBytes(f, out, n); });
}

}  // namespace

CountedString ReadCountedString16(ByteReader& in, std::size_t capacity) { return ReadCounted(in, capacity, false); }
CountedString ReadCountedString32(ByteReader& in, std::size_t capacity) { return ReadCounted(in, capacity, true); }

void WriteCountedString16(ByteWriter& out, std::string_view text) {
  // An empty text is the count alone, since the readers take nothing after a count of 0. "ab"
  // becomes 02 00 61 62 00.
  out.I16(static_cast<std::int16_t>(text.size()));
  if (!text.empty()) {
    out.Bytes(text.data(), text.size());
    out.U8(0);
  }
}

void WriteCountedString32(ByteWriter& out, std::string_view text) {
  out.I32(static_cast<std::int32_t>(text.size()));
  if (!text.empty()) {
    out.Bytes(text.data(), text.size());
    out.U8(0);
  }
}

// A reader owns its stream and reads it from one thread: the stream's lock,
// taken for every field of a large file, buys nothing. Most fields are a
// few bytes that already wait in the stream's buffer; they are taken from
// it as getc_unlocked takes one byte, and the C library's read runs only
// when the buffer holds fewer (it refills the buffer, or reports the end
// or an error as before).
bool ReadFileBytes(std::FILE* f, void* out, std::size_t n) {
  if (n == 0) return true;
#ifdef __GLIBC__
  // The first comparison makes the difference positive before it is cast to an unsigned size.
  if (f->_IO_read_ptr < f->_IO_read_end && static_cast<std::size_t>(f->_IO_read_end - f->_IO_read_ptr) >= n) {
    std::memcpy(out, f->_IO_read_ptr, n);
    f->_IO_read_ptr += n;
    return true;
  }
#endif
  return fread_unlocked(out, 1, n, f) == n;
}
bool WriteFileBytes(std::FILE* f, const void* data, std::size_t n) {
  return n == 0 || std::fwrite(data, 1, n, f) == n;
}

bool ReadLE16(std::FILE* f, std::int16_t* v) {
  std::uint8_t b[2];
  if (!ReadFileBytes(f, b, 2)) return false;
  *v = static_cast<std::int16_t>(Get16(b));
  return true;
}
bool ReadLE32(std::FILE* f, std::int32_t* v) {
  std::uint8_t b[4];
  if (!ReadFileBytes(f, b, 4)) return false;
  *v = static_cast<std::int32_t>(Get32(b));
  return true;
}
bool WriteLE16(std::FILE* f, std::int16_t v) {
  std::uint8_t b[2];
  Put16(b, static_cast<std::uint16_t>(v));
  return WriteFileBytes(f, b, 2);
}
bool WriteLE32(std::FILE* f, std::int32_t v) {
  std::uint8_t b[4];
  Put32(b, static_cast<std::uint32_t>(v));
  return WriteFileBytes(f, b, 4);
}

CountedString ReadCountedString16(std::FILE* f, std::size_t capacity) { return ReadCountedFile(f, capacity, false); }
CountedString ReadCountedString32(std::FILE* f, std::size_t capacity) { return ReadCountedFile(f, capacity, true); }

bool WriteCountedString16(std::FILE* f, std::string_view text) {
  if (!WriteLE16(f, static_cast<std::int16_t>(text.size()))) return false;
  return text.empty() || (WriteFileBytes(f, text.data(), text.size()) && WriteFileBytes(f, "", 1));
}
bool WriteCountedString32(std::FILE* f, std::string_view text) {
  if (!WriteLE32(f, static_cast<std::int32_t>(text.size()))) return false;
  return text.empty() || (WriteFileBytes(f, text.data(), text.size()) && WriteFileBytes(f, "", 1));
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* out) {
  std::FILE* in = OpenRegularStream(path, "rb");
  if (!in) return false;
  // The size comes from seeking to the end. If that or ftell fails, size is -1 and out is left
  // alone; a short read returns false with out already resized. An empty file succeeds with an
  // empty vector.
  bool ok = std::fseek(in, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(in) : -1;
  ok = size >= 0 && std::fseek(in, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<std::size_t>(size));
    ok = std::fread(out->data(), 1, out->size(), in) == out->size();
  }
  std::fclose(in);
  return ok;
}

}  // namespace qv
