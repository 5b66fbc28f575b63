// RTF documents as the document browser shows them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "docbrowser/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::docbrowser::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
