// The engine's check of the raw file ngspice left: headers read, values
// skipped by their size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/qvxspice/raw_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("engine.raw", data, size);
  qv::RawFileHeader header;
  std::string error;
  const bool read = qv::ReadRawHeader(path, header, error);
  if (!read && error.empty()) __builtin_trap();  // a refusal always says why
  if (read && header.plots.empty()) __builtin_trap();
  return 0;
}
