/*
 * Low-level reading steps that check sizes before memory is taken. Lengths and counts from the
 * file are tested first, against fixed limits or the bytes left, and only then used.
 * RemainingBytes gets the file size from the innermost ScopedReadFile for that stream, or asks the
 * system when there is none. Those scopes form a chain per thread and must end in the reverse
 * order of their creation.
 */
#include "schematic/model/schematic_file_stream.h"

#include <sys/stat.h>

#include <utility>

#include "common/byte_codec.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/text_utils.h"

namespace schematic_stream {

bool ReadBytes(std::FILE* f, void* out, std::size_t n) { return n == 0 || qv::ReadFileBytes(f, out, n); }

bool ReadImage(std::FILE* f, std::vector<std::uint8_t>* bytes, std::size_t n) {
  bytes->assign(n, 0);
  return ReadBytes(f, bytes->data(), n);
}

bool SkipMarker(std::FILE* f) {
  char marker[kMarkerSize];
  return ReadBytes(f, marker, sizeof marker);
}

namespace {

// The innermost live scope of this thread.
thread_local ScopedReadFile* gInnermostReadFile = nullptr;

long FileSize(std::FILE* f) {
  struct stat st;
  if (!f || fstat(fileno(f), &st) != 0 || st.st_size < 0) return -1;
  return static_cast<long>(st.st_size);
}

}  // namespace

ScopedReadFile::ScopedReadFile(std::FILE* f) : file_(f), outer_(gInnermostReadFile) {
  size_ = FileSize(f);
  // A seek to where the stream is makes the C library keep the position
  // itself, so that ftell reads it without a system call.
  if (f) {
    const long here = std::ftell(f);
    if (here >= 0) std::fseek(f, here, SEEK_SET);
  }
  gInnermostReadFile = this;
}

ScopedReadFile::~ScopedReadFile() { gInnermostReadFile = outer_; }

long ScopedReadFile::KnownSize(std::FILE* f) {
  // Searches outward, so an outer file's size is still found while a nested file is being read.
  for (const ScopedReadFile* s = gInnermostReadFile; s; s = s->outer_)
    if (s->file_ == f) return s->size_;
  return -1;
}

long RemainingBytes(std::FILE* f) {
  long size = ScopedReadFile::KnownSize(f);
  if (size < 0) size = FileSize(f);
  const long here = std::ftell(f);
  if (here < 0 || size < 0) return 0;
  return size > here ? size - here : 0;
}

bool CountFits(std::FILE* f, long count, long bytesEach) {
  // Dividing avoids the overflow that count * bytesEach could cause. With 1000 bytes left and 24
  // each, 41 records pass and 42 do not.
  return count >= 0 && (count == 0 || count <= RemainingBytes(f) / (bytesEach > 0 ? bytesEach : 1));
}

bool CountFits(std::FILE* f, long count, long maxCount, long bytesEach) {
  return count <= maxCount && CountFits(f, count, bytesEach);
}

bool ReadCounted(std::FILE* f, std::string* text) {
  qv::CountedString s = qv::ReadCountedString16(f, kMaxFileTextLength);
  if (s.result == qv::CountedStringResult::ReadError || s.result == qv::CountedStringResult::TooLong) return false;
  // Any result left besides Ok counts as an empty text; after a failure *text is untouched.
  if (s.result == qv::CountedStringResult::Ok)
    *text = std::move(s.text);
  else
    text->clear();
  return true;
}

bool ReadWord16(std::FILE* f, std::int32_t* v) {
  std::int16_t w = 0;
  if (!qv::ReadLE16(f, &w)) return false;
  *v = w;
  return true;
}

int ReadLengthText16(std::FILE* f, char** out, const LengthTextCodes& codes) {
  return ReadLengthText(f, ReadWord16, kMaxFileTextLength, out, codes);
}

int ReadLengthText(std::FILE* f, WordReader word, int maxLength, char** out, const LengthTextCodes& codes) {
  *out = nullptr;
  std::int32_t length = 0;
  if (!word(f, &length)) return codes.length;
  // A negative length is damage like one above the bound.
  if (length < 0 || length > maxLength) return codes.tooLong;
  if (length == 0) return 0;
  auto* text = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
  if (!text) return codes.alloc;
  // The file stores one byte more than the length, which must be consumed to stay in step; its
  // value is then overwritten with the NUL.
  if (!ReadBytes(f, text, static_cast<std::size_t>(length) + 1)) {
    MemFree(text);
    return codes.text;
  }
  text[length] = '\0';
  *out = text;
  return 0;
}

// Null means either an empty text or no memory; only the latter is reported.
char* HeapText(const std::string& text) {
  if (text.empty()) return nullptr;
  char* copy = DuplicateString(text.c_str());
  if (!copy) ReportOutOfMemory(0);
  return copy;
}

void Bound(std::int32_t& v) {
  if (v > kMaxCoordinate) v = kMaxCoordinate;
  if (v < -kMaxCoordinate) v = -kMaxCoordinate;
}

}  // namespace schematic_stream
