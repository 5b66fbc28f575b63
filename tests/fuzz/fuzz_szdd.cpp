// SZDD compressed files (old installers' data and libraries).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::IsSzddData(data, size);
  std::vector<std::uint8_t> out;
  std::string error;
  qv::ExpandSzdd(std::vector<std::uint8_t>(data, data + size), &out, &error);
  return 0;
}
