#include "tests/viewer/data/viewer_store_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/status_message.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"

namespace qvtest {

using namespace qv::viewer;

void ViewerStoreTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv_store_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  InitDataFileNames();
  Data().gDataFolder = dir_ + "/";
  SetDataClassCount(kViewerDataClasses);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    ASSERT_EQ(OpenDataClassScratch(c, 0), 1);
  }
  ResetListingInfo();
  ResetStatusMessageState();
  ClearUserParameters();
  FreeDeferredDirectives();
  Data().gSubtitleRequest = SubtitleRequest();
  Data().gPendingScriptName.clear();
}

void ViewerStoreTest::TearDown() {
  ResetDataStore();
  ResetDataFileNames();
  FreeDeferredDirectives();
  DeleteTempDataFile(0);
  DeleteTempDataFile(1);
  std::filesystem::remove_all(dir_);
}

std::string ViewerStoreTest::BoxTexts() {
  std::string all;
  for (const auto& b : messages_.ui().Shown()) all += b.text + "\n";
  return all;
}

void ViewerStoreTest::NameDataFile(const std::string& path) { SetDataFileNames(path, kKindFromExtension); }

}  // namespace qvtest
