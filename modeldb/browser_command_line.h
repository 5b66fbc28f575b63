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

// The folder the hand-off file MDBSELMODEL.INF goes to, with a trailing
// slash: the "-savepath" folder, else the user's data folder of the suite
// ($XDG_DATA_HOME/quorvane/, else ~/.local/share/quorvane/), made when it is
// missing. Not the program's folder: an installed suite's folder is not the
// user's to write, and without -savepath no editor waits for the file.
std::string BrowserSaveFolder(const BrowserCommandLine& line);
