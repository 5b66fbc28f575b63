// SPICE model files as Tools > User Part > Import Model reads them: the
// definitions are listed, and the first few are imported one after another
// (copied into the part and linked, the definition alone and the whole file)
// with their default symbol, a generated box for a subcircuit the library
// has none for. The editor the part ends in only formats it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/message_box.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/user_part_file.h"
#include "schematic/simulation/model_import.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImports = 4;

// The default symbol library, copied into the harness's folder: opening a
// library writes its index beside it.
const std::string& SymbolsFolder() {
  static const std::string folder = [] {
    const std::string f = qvfuzz::FuzzFolder() + "/symbols";
    fs::create_directories(f);
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "resources/symbols/default.sym", f + "/default.sym",
                  fs::copy_options::overwrite_existing);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.lib", data, size);
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  std::snprintf(Session().gUserSymbolsFolder, sizeof Session().gUserSymbolsFolder, "%s", SymbolsFolder().c_str());
  std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s/parts", qvfuzz::FuzzFolder().c_str());
  const FileDialogRunner files = SetFileDialogRunner(
      [&](void*, const FileDialogRequest&) { return FileDialogResult{FileDialogResult::kChosen, path, 0}; });
  for (int pick = 0; pick < kImports; ++pick) {
    bool chosen = false;
    const PartImportDialogRunner dialog = SetPartImportDialogRunner([&](void*, PartImportRequest& request) {
      if (pick >= static_cast<int>(request.definitions.size())) return 0;
      request.options.selected = pick;
      request.options.linkMode = pick % 2;
      request.options.includeEntireFile = pick == 2;
      chosen = true;
      return 1;
    });
    ImportModelAsUserPart(nullptr, [](void*, UserPart* part, const SymbolRecord*) {
      FormatUserPartFile(*part);
      return 0;
    });
    SetPartImportDialogRunner(dialog);
    if (!chosen) break;
  }
  SetFileDialogRunner(files);
  ReleaseSymbolLibraries();
  return 0;
}
