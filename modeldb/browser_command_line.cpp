/*
 * Turns the arguments into a window flag, a save folder and a start file, and works out where the
 * hand-off file goes. Parsing only reads its arguments; BrowserSaveFolder reads the environment
 * and may create a directory.
 */
#include "modeldb/browser_command_line.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>

BrowserCommandLine ParseBrowserCommandLine(const std::vector<std::string>& args) {
  BrowserCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty()) continue;
    if (strcasecmp(a.c_str(), "-na") == 0) continue;
    if (strcasecmp(a.c_str(), "-showmax") == 0) {
      line.showMaximised = true;
    } else if (strcasecmp(a.c_str(), "-savepath") == 0) {
      // A missing or empty value leaves savePath as it was.
      if (i + 1 < args.size() && !args[i + 1].empty()) {
        line.savePath = args[++i];
        // The hand-off file name is appended to the folder; a folder given
        // without its closing slash must not run into the file name.
        if (line.savePath.back() != '/') line.savePath += '/';
      }
    } else if (a[0] != '-' && line.startFile.empty()) {
      line.startFile = a;
    }
  }
  return line;
}

std::string BrowserSaveFolder(const BrowserCommandLine& line) {
  if (!line.savePath.empty()) return line.savePath;
  std::string folder;
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset, as the XDG base directory rules ask. HOME=/home/u
  // then gives /home/u/.local/share/quorvane/.
  if (data && data[0] == '/') {
    folder = data;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && home[0] ? home : "/tmp") + "/.local/share";
  }
  if (folder.back() != '/') folder += '/';
  folder += "quorvane/";
  // With ec a failed creation does not throw; the path is returned either way.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}
