#pragma once

// Reading steps every schematic file reader takes on its stream: record
// images, markers, counted strings and counts held against the bytes the
// file has left. The readers of the older layouts and of the current one
// differ in their records and error codes, not in these steps.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/memory.h"

namespace schematic_stream {

// n bytes (none is always a success).
bool ReadBytes(std::FILE* f, void* out, std::size_t n);

// A record image read whole into memory for its field-by-field reader.
bool ReadImage(std::FILE* f, std::vector<std::uint8_t>* bytes, std::size_t n);

// A table of count zeroed records on the record heap (the records' lists
// free it), or null when there is no memory.
template <typename Record>
Record* NewRecordTable(int count) {
  static_assert(std::is_trivially_copyable_v<Record>);
  auto* table = static_cast<Record*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(Record)));
  if (table) std::memset(static_cast<void*>(table), 0, static_cast<std::size_t>(count) * sizeof(Record));
  return table;
}

// count record images of imageSize bytes one after another, each handed to
// step(reader, index), which returns 0 or the code of its failure; readCode
// when the file ends inside an image.
template <typename Step>
int ReadImages(std::FILE* f, int count, std::size_t imageSize, int readCode, Step step) {
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    if (!ReadImage(f, &image, imageSize)) return readCode;
    qv::ByteReader in(image);
    if (int code = step(in, i)) return code;
  }
  return 0;
}

// A 16-byte block marker, read past: false when the file is short.
bool SkipMarker(std::FILE* f);

// The bytes the file has left: counts are held against them before they
// size anything.
long RemainingBytes(std::FILE* f);

// While it lives, the file's size is known, so that holding a record's
// counts against the bytes left asks the system nothing (a file of 100k
// parts would otherwise pay a stat and a seek for each part). The file is
// one opened for reading that nothing writes meanwhile. Scopes nest, for a
// file read while another is.
class ScopedReadFile {
 public:
  explicit ScopedReadFile(std::FILE* f);
  ~ScopedReadFile();
  ScopedReadFile(const ScopedReadFile&) = delete;
  ScopedReadFile& operator=(const ScopedReadFile&) = delete;

  // The size of f when a live scope holds it; -1 when none does.
  static long KnownSize(std::FILE* f);

 private:
  std::FILE* file_;
  long size_ = -1;
  ScopedReadFile* outer_;
};

// A count that sizes anything must be one the rest of the file can hold.
bool CountFits(std::FILE* f, long count, long bytesEach);
bool CountFits(std::FILE* f, long count, long maxCount, long bytesEach);

// A counted string of at most 256 characters: true with the text (empty
// for length 0), false when unreadable or too long.
bool ReadCounted(std::FILE* f, std::string* text);

// An int16 word, widened with its sign (the files below version 7.00).
bool ReadWord16(std::FILE* f, std::int32_t* v);

// The codes of a text stored as int16 L (0 to 256) and, when L > 0, L + 1
// bytes (the last replaced by a NUL).
struct LengthTextCodes {
  int length;   // L unreadable
  int tooLong;  // L negative or above 256
  int text;     // the bytes unreadable
  int alloc;    // no memory for the text
};
// 0 with the heap text (null for L = 0) in out, or the code of the failure.
int ReadLengthText16(std::FILE* f, char** out, const LengthTextCodes& codes);

// How a layout stores its words.
using WordReader = bool (*)(std::FILE* f, std::int32_t* v);
// The same with L a word of the layout and at most maxLength.
int ReadLengthText(std::FILE* f, WordReader word, int maxLength, char** out, const LengthTextCodes& codes);

// A heap copy for a record, or null for an empty text.
char* HeapText(const std::string& text);

// No sheet reaches this far; a coordinate beyond it is damage. Held to it,
// every sum and difference the editor forms of coordinates stays in range.
constexpr std::int32_t kMaxCoordinate = 1 << 24;

void Bound(std::int32_t& v);

template <typename... Fields>
void BoundAll(Fields&... fields) {
  (Bound(fields), ...);
}

}  // namespace schematic_stream
