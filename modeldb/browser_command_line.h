// The model database browser's command line:
//   quintabe [-na] [-showmax] [-savepath FOLDER] [FILE]
// Switches are compared ignoring case; the first argument that is no switch
// is the start file; anything further is ignored.
#pragma once

#include <string>
#include <vector>

struct BrowserCommandLine {
  bool showMaximised = false;
  std::string savePath;   // the "-savepath" folder with a trailing slash, "" without one
  std::string startFile;  // "" without one
};

// args without the program name.
BrowserCommandLine ParseBrowserCommandLine(const std::vector<std::string>& args);
