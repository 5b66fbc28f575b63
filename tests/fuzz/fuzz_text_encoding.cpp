// The document browser's plain text files: the encoding found from the
// bytes, the text shown, and the bytes a save writes back, which must be the
// file's own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "docbrowser/text_codepages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const qv::docbrowser::TextEncoding encoding = qv::docbrowser::DetectTextEncoding(bytes);
  const std::string text = qv::docbrowser::TextBytesToUtf8(bytes, encoding);
  if (!qv::docbrowser::IsValidUtf8(text)) __builtin_trap();
  if (qv::docbrowser::Utf8ToTextBytes(text, encoding) != bytes) __builtin_trap();
  return 0;
}
