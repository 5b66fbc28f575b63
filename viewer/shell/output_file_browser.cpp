#include "viewer/shell/output_file_browser.h"

#include <sstream>
#include <vector>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/viewer_config.h"

namespace qv::viewer {

bool FileHoldsErrorLines(const std::string& file) {
  std::string text;
  if (!ReadFileText(file, text)) return false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find(kListingErrorMark) != std::string::npos) return true;
  }
  return false;
}

bool BrowseFile(const std::string& file) {
  const std::string& command = Session().gViewerConfig.browseFileCommand;
  // The file goes in as one argument of its own: no blank or quote in its
  // name can change what is started. A listing that reports errors opens at
  // the first of them: that is what a reader of a failed run looks for.
  std::vector<std::string> args{file};
  if (FileHoldsErrorLines(file)) args.push_back("-error");
  if (StartCommandText(command, args)) return true;
  ErrorBox(0, "Command: %s failed.\nError code %d", (command + " \"" + file + "\"").c_str(), LastStartError());
  return false;
}

void BrowseOutputFile() {
  if (!Data().gDataFileName.empty()) BrowseFile(Data().gDataFileName);
}

}  // namespace qv::viewer
