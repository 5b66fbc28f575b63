// The viewer's settings in the suite's QUORVANE.INI.
//
// The suite's program commands come from section [Quorvane] (read only);
// the viewer's own settings live in section [Orlenta]. Settings are read
// once at start-up, before the command line is looked at, and the viewer's
// keys are written once after the event loop ends normally; the window keys
// are written when the main window closes. Keys of other programs and
// sections are never touched (the INI layer keeps them byte for byte).
//
// The values (viewer_config_values.h) are the start-up values the rest of
// the viewer takes its display, format, print, history, picture and audio
// defaults from, and puts its current values back into before
// WriteViewerSettings.
#pragma once

#include <string>

#include "viewer/plot/viewer_config_values.h"

namespace qv {
class IniDocument;
}

namespace qv::viewer {

inline constexpr const char* kViewerIniSection = "Orlenta";
inline constexpr const char* kSuiteIniSection = "Quorvane";


// Sets gSuiteIniPath: QUORVANE.INI in the program folder when it is there,
// else in the per-user configuration folder; "Cannot open QUORVANE.INI
// configuration file" when there is none.
void OpenSuiteIni();

// Reads both sections from gSuiteIniPath (a missing file leaves every
// default). Keys out of their range leave the default.
void ReadViewerSettings();
// Writes the viewer's section. currentDataFile is the data file open now
// (empty when none): it becomes LastSessionFile and the top recent file.
void WriteViewerSettings(const std::string& currentDataFile);

void ReadFontSettings(const IniDocument& ini, const char* section);
void WriteFontSettings(IniDocument& ini, const char* section);

// Main window placement. showCommand follows the Windows codes the file
// stores: 1 normal, 2 minimised, 3 maximised; 0 when the placement could not
// be read. Only a normal window writes its rectangle.
struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
void WriteViewerWindowPlacement(int showCommand, const WindowRect& rect);
// What start-up does with the window: place it at rect (mode 1 with a saved
// rectangle; clears gShowMaximized), maximise it (mode 3; sets
// gShowMaximized), or leave it as created.
enum class WindowRestore { LeaveAsCreated, PlaceNormal, Maximize };
WindowRestore DecideViewerWindowPlacement(WindowRect* rect);

}  // namespace qv::viewer
