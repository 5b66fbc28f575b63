#include "viewer/shell/data_file_opening.h"

#include "viewer/data/data_file_loading.h"
#include "viewer/data/run_list.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/shell/output_file_browser.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {

void ProgramReadActions::BrowseListing(const std::string& path) { BrowseFile(path); }

void ProgramReadActions::ListingHasErrors() {
  if (ViewerWindow* window = CurrentViewerWindow()) window->ShowListingStatus();
}

int LoadNamedDataFile(DataFileKind kind, bool besideOlderData) {
  if (Data().gDataFileName.empty()) return 0;
  ProgramReadActions actions;
  DataFileLoad load = LoadDataFile(Data().gDataFileName, kind, !besideOlderData, actions);
  if (load.cancelled) return 0;
  if (besideOlderData && load.result > 0) load.kind = Data().gDataFileKind;
  StoreDataFileLoad(load);
  if (load.result > 0) ShowDataFileCaption();
  // A listing opened on its own stands alone in the runs table: its data is
  // loaded, so going back to it does not read it a second time.
  RunListEntry& first = Data().gRunList[0];
  if (load.result > 0 && Data().gCurrentRunLabel.empty() && Data().gCurrentRunIndex == 0 &&
      first.fileName == Data().gDataFileName)
    first.loaded = true;
  return load.result;
}

}  // namespace qv::viewer
