/*
 * Gives each test a data store of its own. SetUp makes the folder and sets it as the data folder
 * before it opens the four classes' scratch files, and the folder goes when the fixture is
 * destroyed.
 */
#include "tests/viewer/data/viewer_store_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace qvtest {

using namespace qv::viewer;

void ViewerStoreTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv_store_XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern then holds the real path.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_.path = pattern;
  InitDataFileNames();
  Data().gDataFolder = folder_.path + "/";
  SetDataClassCount(kViewerDataClasses);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    ASSERT_EQ(OpenDataClassScratch(c, 0), 1);
  }
}

ViewerStoreTest::TempFolder::~TempFolder() {
  std::error_code ignored;
  // The path stays empty if no folder was made, and the error code keeps the destructor from
  // throwing.
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::uintmax_t ViewerStoreTest::ScratchBytes(int dataClass) {
  struct stat st {};
  if (::fstat(Data().gDataClasses[dataClass].scratchFd, &st) != 0) return static_cast<std::uintmax_t>(-1);
  return static_cast<std::uintmax_t>(st.st_size);
}

std::string ViewerStoreTest::BoxTexts() {
  std::string all;
  for (const auto& b : messages_.ui().Shown()) all += b.text + "\n";
  return all;
}

void ViewerStoreTest::NameDataFile(const std::string& path) { SetDataFileNames(path, kKindFromExtension); }

}  // namespace qvtest
