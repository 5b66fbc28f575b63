// The model library database's binary files. The first byte chooses the
// file the rest stands for (main index, a library's index or database, the
// all-models index); the other files are the suite's own. The harness then
// reads the database as the programs do: indexes, every record of the
// library, and each record's text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/message_box.h"
#include "modeldb/database_model_text.h"
#include "modeldb/model_database.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"QUINTABE.MXM", "OPAMPS.MDX", "OPAMPS.MDB", "QUINTABE.MXA"};

// The folder the database is read from, with the suite's files in it.
const std::string& DatabaseFolder() {
  static const std::string folder = [] {
    const std::string f = qvfuzz::FuzzFolder() + "/models/";
    fs::create_directories(f);
    for (const char* name : kFiles) {
      fs::copy_file(fs::path(QV_SOURCE_DIR) / "resources/models" / name, f + name,
                    fs::copy_options::overwrite_existing);
    }
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& folder = DatabaseFolder();
  const char* replaced = kFiles[data[0] % 4];
  const std::string saved = qvfuzz::FuzzFolder() + "/saved";
  fs::copy_file(folder + replaced, saved, fs::copy_options::overwrite_existing);
  qvfuzz::WriteFuzzFile(std::string("models/") + replaced, data + 1, size - 1);
  {
    qv::ScopedScriptedMessages boxes;
    ClearModelDatabaseState();
    if (ReadMainIndex(folder) == 1) {
      ReadAllModelsIndex(folder);
      std::string version;
      GetLibraryVersionText(&version);
      const int library = FindLibraryByFileName("OPAMPS");
      if (library >= 0 && OpenDatabaseLibrary(library) == 1) {
        const int count = static_cast<int>(gModelDatabase.models.size());
        for (int i = 0; i < count && i < 64; ++i) {
          std::string text;
          ReadModelAt(i);
          WriteModelText(i, &text);
        }
      }
    }
    CloseModelDatabase();
    ClearModelDatabaseState();
  }
  fs::copy_file(saved, folder + replaced, fs::copy_options::overwrite_existing);
  return 0;
}
