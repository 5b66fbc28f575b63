// The waveform viewer's process: the command line, the start-up that
// prepares the data store and the plots, loads the data file named on the
// command line and fills the plots, and the shutdown that frees it all.
//
// The window side is reached through ViewerWindow, which the main window
// installs; without one (tests, batch runs) start-up still works.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/data/data_file_kind.h"
#include "viewer/data/data_file_names.h"

namespace qv::viewer {

// Heads every window title.
inline constexpr const char* kProgramTitle = "Orlenta";
inline constexpr const char* kDebugLogName = "OrlentaDebug.log";

class ViewerWindow {
 public:
  virtual ~ViewerWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // The saved window placement (at start-up, after the command line).
  virtual void RestorePlacement() = 0;
  // A listing with error lines was read: the Status dialog shows the counts.
  virtual void ShowListingStatus() {}
};

// Installs window (not owned; null: none). Returns the old one.
ViewerWindow* SetViewerWindow(ViewerWindow* window);
ViewerWindow* CurrentViewerWindow();

// "8.78  Win32" into text; returns the version number 878.
int VersionText(std::string* text);

// Reads the settings, then the options and the data file name of the
// program's arguments, each taken whole as given (a name may hold blanks
// and quotes). Settings are thus read before any option is looked at.
void ParseCommandLine(const std::vector<std::string>& args);
// The same for a command line text, split into its tokens.
void ParseCommandLine(std::string_view commandLine);
// Starts the debug log when the DebugLogOption setting asks for one.
void WriteDebugLogHeader();

// Names the data file and its siblings. The window caption keeps the data
// shown until the file has been read (ShowDataFileCaption): a box that says
// the file could not be read stands over the data that is still there.
void NameDataFile(const std::string& name, DataFileKind kind);
// The named data file's name into the window caption.
void ShowDataFileCaption();
// Puts back the names a failed open replaced, the caption with them.
void RestoreNamedDataFile(const DataFileNames& names);

// -1 failed, or a batch run is done (the window closes), 0 nothing plotted,
// 1 data loaded and plotted.
int ViewerStartup(const std::vector<std::string>& args);
int ViewerStartup(std::string_view commandLine);
// Frees what start-up and later work allocated.
void ViewerShutdown();

// The display and format settings between the configuration file and the
// plot defaults: taken at start-up, put back before they are written.
void ApplyPlotSettingsFromConfig();
void StorePlotSettingsInConfig();

}  // namespace qv::viewer
