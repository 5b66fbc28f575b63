// The viewer's settings in the suite's QUORVANE.INI.
//
// The suite's program commands come from section [Quorvane] (read only);
// the viewer's own settings live in section [Orlenta]. Settings are read
// once at start-up, before the command line is looked at, and the viewer's
// keys are written once after the event loop ends normally; the window keys
// are written when the main window closes. Keys of other programs and
// sections are never touched (the INI layer keeps them byte for byte).
//
// The values below are the start-up values the rest of the viewer takes its
// display, format, print, history, picture and audio defaults from, and
// puts its current values back into before WriteViewerSettings.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qv {
class IniDocument;
}

namespace qv::viewer {

inline constexpr const char* kViewerIniSection = "Orlenta";
inline constexpr const char* kSuiteIniSection = "Quorvane";
inline constexpr int kMaxLastUserExpressions = 5;
inline constexpr int kPrintTraceColors = 12;

// The font the user chose for the plots, as the configuration keeps it.
struct ViewerFontSettings {
  bool present = false;  // a saved font was read; start-up applies it
  bool isDefault = true; // the default font is in use (written as "DEFAULT")
  std::string faceName;
  int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  int italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  int outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
};

struct ViewerConfig {
  // [Quorvane]
  std::string browseFileCommand = "FALBRUNE.EXE";
  std::string pdfViewCommand;  // kept with double quotes around it when set

  // [Orlenta]
  int plotArea = 0;
  int fmtGridMode = 2;
  int fmtPlotMode = 0;
  int fmtPlotDir = 0;
  int fmtRunInfo = 1;
  int fmtTraceInfo = 1;
  int unitScaleLabelMode = 0;
  int labelTraceMode = 1;
  int cursor1Style = 0;
  int cursor2Style = 1;
  int displayMode = 0;
  int printerFontRatio = 75;
  int printerPaperOrient = 2;
  int saveTraceHistory = 1;
  int keepOutFileHistory = 0;
  int printGridLineStyle = 0;
  int printGridLineThick = 1;
  std::string lastSessionFile;
  int copyClipboardMetafileFormat = 0;
  int historyMaxKeep = 10;
  int printMonochrome = 0;
  std::vector<std::string> lastUserExpressions;  // at most 5
  std::array<int, kPrintTraceColors> printTraceColors{9, 12, 10, 11, 13, 1, 4, 2, 3, 5, 6, 0};
  ViewerFontSettings font;
  int debugLogOption = 0;
  int wmfMetaFileMode = 0, wmfMetaFileW = 6000, wmfMetaFileH = 4500, wmfMetaFileMono = 0;
  int emfMetaFileMode = 0, emfMetaFileW = 15000, emfMetaFileH = 10500, emfMetaFileMono = 0;
  int waveFileSampleRate = 22000;
  int windowShowMode = 3;
  std::string windowShowPos;  // "left top right bottom"
};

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
