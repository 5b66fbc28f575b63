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
