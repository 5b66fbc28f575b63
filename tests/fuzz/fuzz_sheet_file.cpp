// Sheet files (.s01 ...) of schematics below version 7.00: a document of
// several pages keeps each page in a sheet file beside its main file. The
// first byte of the input chooses a three-page main file of one layout
// (2.x to 4.x, 5.00 to 5.09, 5.10 to 6.99, a 'D' document); the rest is its
// first page's sheet. The other sheets are missing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/fuzz/fuzz_schematic_support.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMainFiles[] = {"v310_pages", "v500_pages", "v520_pages", "vd42_pages"};

// The main files, copied once into the harness's folder.
void CopyMainFiles() {
  static const bool copied = [] {
    for (const char* name : kMainFiles)
      fs::copy_file(fs::path(QV_SOURCE_DIR) / "tests/data/schematic" / (std::string(name) + ".sch"),
                    fs::path(qvfuzz::FuzzFolder()) / (std::string(name) + ".sch"), fs::copy_options::overwrite_existing);
    return true;
  }();
  (void)copied;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CopyMainFiles();
  const std::string name = kMainFiles[data[0] % 4];
  qvfuzz::WriteFuzzFile(name + ".s01", data + 1, size - 1);
  qvfuzz::ReadSchematicInFreshState(qvfuzz::FuzzFolder() + "/" + name + ".sch", kReadDocument);
  return 0;
}
