// Model libraries read through a schematic's links: the sections of an
// HSPICE-style library (".LIB name" to ".ENDL") that the links dialog lists,
// and a model's text taken out of the file (the whole file, one .MODEL
// statement, one subcircuit) for a user part that carries it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/message_box.h"
#include "schematic/model/library_sections.h"
#include "schematic/model/model_text_extraction.h"
#include "schematic/model/schematic_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.lib", data, size);
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  HspiceLibrarySections(path.c_str());
  for (ModelTextKind kind : {ModelTextKind::kWholeFile, ModelTextKind::kModelStatement, ModelTextKind::kSubcircuit}) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) __builtin_trap();
    ExtractModelText(file, kind, "AMP");
    std::fclose(file);
  }
  return 0;
}
