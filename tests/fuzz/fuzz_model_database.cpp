// The model library database's binary files. The first byte chooses the
// file the rest stands for (main index, a library's index or database, the
// all-models index); the other files are the suite's own. The harness then
// reads the database as the programs do: indexes, every record of the
// library, and each record's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "modeldb/database_model_text.h"
#include "modeldb/model_database.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"QUINTABE.MXM", "OPAMPS.MDX", "OPAMPS.MDB", "QUINTABE.MXA"};

// The suite's own files, read once: each run puts back the one it replaced
// by writing these bytes (a copy of the file through the kernel can be cut
// short by the fuzzer's own timer signal).
const std::vector<std::uint8_t>& SuiteFile(int which) {
  static const std::vector<std::vector<std::uint8_t>> files = [] {
    std::vector<std::vector<std::uint8_t>> all;
    for (const char* name : kFiles) {
      std::ifstream in(fs::path(QV_SOURCE_DIR) / "resources/models" / name, std::ios::binary);
      all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (all.back().empty()) std::abort();
    }
    return all;
  }();
  return files[static_cast<std::size_t>(which)];
}

void PutSuiteFile(int which) {
  const std::vector<std::uint8_t>& bytes = SuiteFile(which);
  qvfuzz::WriteFuzzFile(std::string("models/") + kFiles[which], bytes.data(), bytes.size());
}

// The folder the database is read from, with the suite's files in it.
const std::string& DatabaseFolder() {
  static const std::string folder = [] {
    const std::string f = qvfuzz::FuzzFolder() + "/models/";
    fs::create_directories(f);
    for (int i = 0; i < 4; ++i) PutSuiteFile(i);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& folder = DatabaseFolder();
  const int replaced = data[0] % 4;
  qvfuzz::WriteFuzzFile(std::string("models/") + kFiles[replaced], data + 1, size - 1);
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
  PutSuiteFile(replaced);
  return 0;
}
