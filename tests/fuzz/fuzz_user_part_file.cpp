// User part files (.qvp): read as Insert Part reads them (paths resolved)
// and as the user part editor does (paths as written), the embedded symbol
// made as a placed part gets it, and the part written out again as text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/message_box.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_value.h"
#include "schematic/model/user_part_file.h"
#include "schematic/model/user_part_symbol.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.qvp", data, size);
  for (UserPartPaths paths : {UserPartPaths::kResolve, UserPartPaths::kAsWritten}) {
    ScopedSchematicState state;
    qv::ScopedScriptedMessages boxes;
    UserPart part;
    if (!ReadUserPartFile(path, paths, &part)) continue;
    FormatUserPartFile(part);
    // A symbol file the part names is a library read elsewhere; the harness
    // stays with the file's own symbol.
    if (!part.embedded || !part.symbolFile.empty()) continue;
    SymbolValue symbol;
    MakeUserPartSymbol(&part, symbol.get());
    ReleaseSymbolLibraries();
  }
  return 0;
}
