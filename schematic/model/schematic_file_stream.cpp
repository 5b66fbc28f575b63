#include "schematic/model/schematic_file_stream.h"

#include <sys/stat.h>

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

long RemainingBytes(std::FILE* f) {
  struct stat st;
  long here = std::ftell(f);
  if (here < 0 || fstat(fileno(f), &st) != 0) return 0;
  return st.st_size > here ? static_cast<long>(st.st_size - here) : 0;
}

bool CountFits(std::FILE* f, long count, long bytesEach) {
  return count >= 0 && (count == 0 || count <= RemainingBytes(f) / (bytesEach > 0 ? bytesEach : 1));
}

bool CountFits(std::FILE* f, long count, long maxCount, long bytesEach) {
  return count <= maxCount && CountFits(f, count, bytesEach);
}

bool ReadCounted(std::FILE* f, std::string* text) {
  qv::CountedString s = qv::ReadCountedString16(f, kMaxFileTextLength);
  if (s.result == qv::CountedStringResult::ReadError || s.result == qv::CountedStringResult::TooLong) return false;
  *text = s.result == qv::CountedStringResult::Ok ? s.text : std::string();
  return true;
}

bool ReadWord16(std::FILE* f, std::int32_t* v) {
  std::int16_t w = 0;
  if (!qv::ReadLE16(f, &w)) return false;
  *v = w;
  return true;
}

int ReadLengthText16(std::FILE* f, char** out, const LengthTextCodes& codes) {
  *out = nullptr;
  std::int32_t length = 0;
  if (!ReadWord16(f, &length)) return codes.length;
  // A negative length is damage like one above the bound.
  if (length < 0 || length > kMaxFileTextLength) return codes.tooLong;
  if (length == 0) return 0;
  auto* text = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
  if (!text) return codes.alloc;
  if (!ReadBytes(f, text, static_cast<std::size_t>(length) + 1)) {
    MemFree(text);
    return codes.text;
  }
  text[length] = '\0';
  *out = text;
  return 0;
}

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
