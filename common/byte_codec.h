// Little-endian record images of the suite's binary files and clipboard.
//
// Every record is a 32-bit Windows layout with 4-byte pointer slots. Records
// are written and read field by field at their offsets through these
// classes, never by copying a C++ struct. Errors are sticky: after the first
// short read or out-of-range access every further read returns zeros and
// ok() stays false, so a reader checks once at the end of a record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Reads from a byte range held in memory (a record image or a whole file).
class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  explicit ByteReader(const std::vector<std::uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  const std::string& error() const { return error_; }

  void Seek(std::size_t pos);
  void Skip(std::size_t n);

  // The field reads are inline: a schematic's records are read a few bytes
  // at a time, millions of them in a big one.
  std::uint8_t U8() {
    const std::uint8_t* p;
    return Take(1, &p) ? p[0] : 0;
  }
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  std::uint16_t U16() {
    const std::uint8_t* p;
    return Take(2, &p) ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : 0;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    const std::uint8_t* p;
    return Take(4, &p) ? Little32(p) : 0;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() {
    const std::uint8_t* p;
    return Take(8, &p) ? static_cast<std::uint64_t>(Little32(p)) | (static_cast<std::uint64_t>(Little32(p + 4)) << 32)
                       : 0;
  }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  float F32();
  double F64();
  // Copies n bytes; false (and zeros) when they are not there.
  bool Bytes(void* out, std::size_t n);
  // A fixed-width text field: the bytes up to the first NUL, at most width.
  std::string FixedText(std::size_t width);

  // Reads at an absolute offset without moving the cursor.
  std::int32_t I32At(std::size_t offset) const;
  std::int16_t I16At(std::size_t offset) const;
  double F64At(std::size_t offset) const;
  std::string FixedTextAt(std::size_t offset, std::size_t width) const;

  void Fail(const std::string& why);

 private:
  static std::uint32_t Little32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  bool Take(std::size_t n, const std::uint8_t** p) {
    if (ok_ && pos_ <= size_ && n <= size_ - pos_) [[likely]] {
      *p = data_ + pos_;
      pos_ += n;
      return true;
    }
    // The failed path writes the pointer too, so no caller ever holds an
    // indeterminate one (and the compiler can see that without following
    // TakeFailed out of line).
    *p = nullptr;
    return TakeFailed();
  }
  // Marks the reader failed at a read past the end; always false.
  bool TakeFailed();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

// Builds a record image or a file in memory.
class ByteWriter {
 public:
  ByteWriter() = default;
  // A writer for a fixed-size record image, zero-filled.
  explicit ByteWriter(std::size_t fixedSize) : bytes_(fixedSize, 0), fixed_(true) {}

  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }
  // Room for n bytes in all, so that a big image is not moved as it grows.
  void Reserve(std::size_t n) { bytes_.reserve(n); }

  void Seek(std::size_t pos);
  void U8(std::uint8_t v);
  void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
  void U16(std::uint16_t v);
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U64(std::uint64_t v);
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void F32(float v);
  void F64(double v);
  void Bytes(const void* data, std::size_t n);
  void Zeros(std::size_t n);
  // A fixed-width text field: the text cut to width-1 characters, NUL-padded.
  void FixedText(std::string_view text, std::size_t width);

  // Writes at an absolute offset without moving the cursor.
  void I32At(std::size_t offset, std::int32_t v);
  void I16At(std::size_t offset, std::int16_t v);
  void F64At(std::size_t offset, double v);
  void FixedTextAt(std::size_t offset, std::string_view text, std::size_t width);

 private:
  std::uint8_t* Room(std::size_t n);
  std::uint8_t* RoomAt(std::size_t offset, std::size_t n);

  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool fixed_ = false;
  bool ok_ = true;
};

// Counted strings of the binary files: a 16-bit (schematic file) or 32-bit
// (viewer files) signed length L, then, when L > 0, the L characters and a NUL.
enum class CountedStringResult { Ok, Empty, TooLong, ReadError };

struct CountedString {
  CountedStringResult result = CountedStringResult::ReadError;
  std::int32_t length = 0;  // the stored length
  std::string text;
};

// A too-long text (L > capacity) leaves the reader at the start of the text.
CountedString ReadCountedString16(ByteReader& in, std::size_t capacity);
CountedString ReadCountedString32(ByteReader& in, std::size_t capacity);
void WriteCountedString16(ByteWriter& out, std::string_view text);
void WriteCountedString32(ByteWriter& out, std::string_view text);

// The same over stdio streams, for readers that walk big files.
bool ReadFileBytes(std::FILE* f, void* out, std::size_t n);
bool WriteFileBytes(std::FILE* f, const void* data, std::size_t n);
bool ReadLE16(std::FILE* f, std::int16_t* v);
bool ReadLE32(std::FILE* f, std::int32_t* v);
bool WriteLE16(std::FILE* f, std::int16_t v);
bool WriteLE32(std::FILE* f, std::int32_t v);
CountedString ReadCountedString16(std::FILE* f, std::size_t capacity);
CountedString ReadCountedString32(std::FILE* f, std::size_t capacity);
bool WriteCountedString16(std::FILE* f, std::string_view text);
bool WriteCountedString32(std::FILE* f, std::string_view text);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* out);

}  // namespace qv
