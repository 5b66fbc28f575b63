// The viewer's settings as QUORVANE.INI keeps them: the record the shell's
// configuration reads at start-up and writes back at exit, and that the
// plots take their print, font and expression defaults from meanwhile.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qv::viewer {

// The recent data files the session keeps: five slots of full paths.
inline constexpr int kRecentFileSlots = 5;
inline constexpr int kRecentFileChars = 511;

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

}  // namespace qv::viewer
