/*
 * Fills a fixed table of runs: opening a data file resets it to entry 0 alone, and reading the run
 * list then fills the entries after it. Rereading a list compares names entry by entry, so an
 * entry keeps its state only while the same file stays at the same place.
 */
#include "viewer/data/run_list.h"

#include <cstdio>
#include <filesystem>

#include "viewer/data/data_file_names.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "common/regular_file.h"

namespace qv::viewer {

void ResetRunList() {
  Data().gRunCount = 0;
  Data().gCurrentRunIndex = 0;
  for (RunListEntry& e : Data().gRunList) e = RunListEntry{};
  Data().gRunList[0] = RunListEntry{Data().gDataFileName, std::string(), false};
}

int ReadRunList() {
  std::FILE* f = Data().gRunListFile.empty() ? nullptr : qv::OpenRegularStream(Data().gRunListFile, "r");
  if (!f) {
    InfoBox("No multiple/parallel runs available");
    return 0;
  }
  const std::filesystem::path folder = std::filesystem::path(Data().gRunListFile).parent_path();
  int count = 0;
  std::string line;
  // A longer line is cut, not read on as the next entry.
  while (ReadTextLine(f, &line, 4096) > 0) {
    if (line.size() > kRunListLineLength) line.resize(kRunListLineLength);
    if (count == kMaxRunListRuns) {
      InfoBox("Number of multiple/parallel runs exceeds limit of %s", std::to_string(kMaxRunListRuns).c_str());
      break;
    }
    std::filesystem::path name(line);
    if (name.is_relative()) name = folder / name;
    RunListEntry& e = Data().gRunList[++count];
    // A run loaded before stays loaded while the list still names it.
    if (e.fileName != name.string()) e = RunListEntry{name.string(), std::string(), false};
  }
  std::fclose(f);
  // Clears what a longer list left behind: after five runs, a list of three blanks entries 4 and
  // 5.
  for (int i = count + 1; i <= kMaxRunListRuns; ++i) Data().gRunList[i] = RunListEntry{};
  Data().gRunCount = count;
  return count;
}

// Entry 1 gives "#2"; entry 0, the data file itself, has no label.
std::string RunLabelOfEntry(int index) { return index <= 0 ? std::string() : "#" + std::to_string(index + 1); }

}  // namespace qv::viewer
