// SPICE model text and symbol library text, as the model database is built
// from them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeldb/model_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<BuildModel> models;
  std::string error;
  ParseSpiceModelText(text, "FUZZ.LIB", &models, &error);
  SplitSymbolLibraryText(text);
  return 0;
}
