// The binary index (.IDX) beside a symbol library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_index.h"

// Parses the same bytes twice, each time into a fresh IndexImageContents, with the flag true and
// then false, whatever the first read returned.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  IndexImageContents header;
  ReadIndexImage(bytes, &header, true);
  IndexImageContents whole;
  ReadIndexImage(bytes, &whole, false);
  return 0;
}
