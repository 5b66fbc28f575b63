/*
 * Gives each model database test a freshly built sample database in its own temporary folder, with
 * helpers to damage its files and open its libraries. SetUp builds the database from the manifest,
 * moves its files up into the folder and clears the global state, so that a test loads everything
 * itself. OpenLibrary then fills gModelDatabase, which ModelPosition searches.
 */
#include "tests/modeldb/model_db_fixture.h"

#include <filesystem>

#include "common/byte_codec.h"
#include "modeldb/model_database.h"
#include "modeldb/model_database_set.h"
#include "modeldb/model_scramble.h"
#include "modeldb/model_source.h"

namespace qvtest {

std::string SampleManifestPath() { return QV_TEST_DATA_DIR "/modeldb/sample/sample.txt"; }

void ModelDbTest::SetUp() {
  // These settings are global, so they are put back before the build in case an earlier test
  // changed them.
  SetModelScrambleText(kDefaultModelScrambleText);
  SetProtectedBannerMode(0);
  ClearModelDatabaseState();
  std::string error;
  ASSERT_TRUE(BuildModelDatabase(SampleManifestPath(), Folder(), &error)) << error;
  // The files of the set laid in the folder itself, as the delivered
  // database has them, so that the tests damage and replace them there.
  const std::string set = ModelDatabaseSetFolder(Folder());
  for (const auto& entry : std::filesystem::directory_iterator(set))
    std::filesystem::rename(entry.path(), Folder() + entry.path().filename().string());
  std::filesystem::remove(Folder() + kCurrentModelSetLink);
  // This remove works on an empty directory only, so the files must have been moved out before.
  std::filesystem::remove(set);
  // Cleared once more after the move, so that nothing the build may have loaded is left for the
  // test.
  ClearModelDatabaseState();
}

void ModelDbTest::TearDown() {
  SetProtectedBannerMode(0);
  ClearModelDatabaseState();
}

std::vector<std::uint8_t> ModelDbTest::ReadBytes(const std::string& name) const {
  std::vector<std::uint8_t> bytes;
  qv::ReadWholeFile(Folder() + name, &bytes);
  return bytes;
}

void ModelDbTest::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  // The string is built from the byte range and not from a C string, so zero bytes are kept.
  temp_.Write(name, std::string(bytes.begin(), bytes.end()));
}

// Returns the library's position, or -1 if any step fails. The main index must be loaded first,
// because the name is looked up in it.
int ModelDbTest::OpenLibrary(const std::string& name) {
  if (EnsureMainIndex(Folder()) != 1) return -1;
  const int position = FindLibraryByFileName(name);
  if (position < 0 || OpenDatabaseLibrary(position) != 1) return -1;
  return position;
}

// Finds the first model with exactly this name, case included, among those now in gModelDatabase,
// or gives -1.
int ModelDbTest::ModelPosition(const std::string& name) const {
  for (std::size_t i = 0; i < gModelDatabase.models.size(); ++i)
    if (gModelDatabase.models[i].modelName == name) return static_cast<int>(i);
  return -1;
}

}  // namespace qvtest
