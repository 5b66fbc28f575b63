/*
 * Moves the viewer's settings between the suite's INI file and the global variables that hold them
 * while the program runs. OpenSuiteIni has to come first, because the load and both saves go
 * through the path it stores. Reading lays the file over the values already in memory, so a
 * missing key leaves what was there. Settings and window placement are saved by separate
 * functions, each filling a new document with just its own keys. The placement decision works
 * purely from values already read and touches no file.
 */
#include "viewer/plot/viewer_config.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/find_file.h"
#include "common/ini_file.h"
#include "viewer/data/fft.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/recent_files.h"

namespace qv::viewer {

ViewerConfig gViewerConfig;
std::string gSuiteIniPath;
// The start values of this and the next four variables are repeated in ResetViewerConfig, so a
// changed default has to be changed in both places.
std::string gCalculatorCommand = "CALC";
int gAutoCloseOption = 1;
int gAutoRecallFormat = 0;
int gRenderMode = 0;
bool gShowMaximized = false;

namespace {

constexpr const char* kOrlenta = kViewerIniSection;

// Sizes of the buffers the keys were read into: a value keeps at most
// size - 1 characters.
constexpr std::size_t kBrowseCommandSize = 128;
constexpr std::size_t kCalculatorCommandSize = 256;
constexpr std::size_t kPathSize = 512;
constexpr std::size_t kFontNameSize = 256;

// Accepts blanks or tabs, then one optional sign, then requires a digit; what follows the digit is
// not looked at. So " -5" and "12abc" pass, while "", "-" and "abc" fail.
bool HasLeadingInteger(const std::string& value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  return i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]));
}

// Integer keys keep their current value when missing, unreadable or outside
// [lo, hi].
void ReadInt(const IniDocument& ini, const char* section, const char* key, int* target, int lo = INT32_MIN,
             int hi = INT32_MAX) {
  // Works on the text first, so that a key holding no number returns here and leaves the target
  // alone instead of being converted. Both bounds are inclusive.
  const std::optional<std::string> text = ini.Find(section, key);
  if (!text || !HasLeadingInteger(*text)) return;
  const int value = ini.GetInt(section, key, *target);
  if (value >= lo && value <= hi) *target = value;
}

std::string ReadString(const IniDocument& ini, const char* section, const char* key, const std::string& current,
                       std::size_t size) {
  return ini.GetString(section, key, current, size);
}

void WriteInt(IniDocument& ini, const char* key, int value) { ini.SetInt(kOrlenta, key, value); }

}  // namespace

// Since reading keeps current values and appends expressions, a second read gives the same result
// as the first only after this reset. FFT settings and recent files are kept by other modules and
// so are reset through their own functions. The INI path stays as it is.
void ResetViewerConfig() {
  gViewerConfig = ViewerConfig{};
  gCalculatorCommand = "CALC";
  gAutoCloseOption = 1;
  gAutoRecallFormat = 0;
  gRenderMode = 0;
  gShowMaximized = false;
  ResetFftSettings();
  ClearRecentFiles();
}

void OpenSuiteIni() {
  std::string path;
  // A failed search shows the message and carries on; the path is assigned either way.
  if (!LocateSuiteIni(path)) ErrorBox(0, "Cannot open QUORVANE.INI configuration file");
  gSuiteIniPath = path;
}

void ReadFontSettings(const IniDocument& ini, const char* section) {
  ViewerFontSettings& font = gViewerConfig.font;
  const std::string name = ReadString(ini, section, "LastFontName", "DEFAULT", kFontNameSize);
  // A missing, empty or "DEFAULT" name (in any letter case) ends the read here, so the saved size
  // and options are ignored and the other font fields keep their values.
  if (name.empty() || EqualsNoCase(name, "DEFAULT")) {
    font.isDefault = true;
    return;
  }
  font.faceName = name;
  // sscanf stops at the first item that is not a number, so a shortened value fills the leading
  // fields and leaves the rest unchanged.
  if (auto size = ini.Find(section, "LastFontSize"); size && !size->empty()) {
    std::sscanf(size->c_str(), "%d %d %d %d %d", &font.height, &font.width, &font.escapement, &font.orientation,
                &font.weight);
  }
  if (auto options = ini.Find(section, "LastFontOptions"); options && !options->empty()) {
    // Underline, strike-out and the two precisions are not taken back.
    int skipped = 0;
    // The positions must match the order WriteFontSettings prints. For example "0 1 0 238 3 2 1
    // 34" gives italic 0, charSet 238, quality 1 and pitchAndFamily 34; the 1, 0, 3 and 2 between
    // them land in skipped.
    std::sscanf(options->c_str(), "%d %d %d %d %d %d %d %d", &font.italic, &skipped, &skipped, &font.charSet,
                &skipped, &skipped, &font.quality, &font.pitchAndFamily);
  }
  font.isDefault = false;
  font.present = true;
}

void WriteFontSettings(IniDocument& ini, const char* section) {
  const ViewerFontSettings& f = gViewerConfig.font;
  char text[160];
  // With the default font, size and options are still written, but the reader stops at the name
  // and never gets to them.
  ini.Set(section, "LastFontName", f.isDefault ? std::string("DEFAULT") : f.faceName);
  std::snprintf(text, sizeof text, "%d %d %d %d %d", f.height, f.width, f.escapement, f.orientation, f.weight);
  ini.Set(section, "LastFontSize", std::string(text));
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d", f.italic, f.underline, f.strikeOut, f.charSet,
                f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily);
  ini.Set(section, "LastFontOptions", std::string(text));
}

void ReadViewerSettings() {
  IniDocument ini;
  ini.Load(gSuiteIniPath);
  ViewerConfig& c = gViewerConfig;

  c.browseFileCommand = ReadString(ini, kSuiteIniSection, "BrowseFileCommand", c.browseFileCommand, kBrowseCommandSize);
  gCalculatorCommand = ReadString(ini, kSuiteIniSection, "CalculatorCommand", gCalculatorCommand, kCalculatorCommandSize);
  const std::string pdf = ReadString(ini, kSuiteIniSection, "PDFViewCommand", "", kPathSize);
  // The quotes are added here and not expected in the file. Reading into a separate string with an
  // empty fallback keeps an already quoted command from being quoted again when the key is
  // missing.
  if (!pdf.empty()) c.pdfViewCommand = "\"" + pdf + "\"";

  ReadInt(ini, kOrlenta, "PlotArea", &c.plotArea);
  ReadInt(ini, kOrlenta, "FmtGridMode", &c.fmtGridMode);
  ReadInt(ini, kOrlenta, "FmtPlotMode", &c.fmtPlotMode);
  ReadInt(ini, kOrlenta, "FmtPlotDir", &c.fmtPlotDir, 0, 2);
  ReadInt(ini, kOrlenta, "FmtRunInfo", &c.fmtRunInfo);
  ReadInt(ini, kOrlenta, "FmtTraceInfo", &c.fmtTraceInfo);
  ReadInt(ini, kOrlenta, "UnitScaleLabelMode", &c.unitScaleLabelMode);
  ReadInt(ini, kOrlenta, "LabelTraceMode", &c.labelTraceMode);
  ReadInt(ini, kOrlenta, "Cursor1Style", &c.cursor1Style);
  ReadInt(ini, kOrlenta, "Cursor2Style", &c.cursor2Style);
  ReadInt(ini, kOrlenta, "DisplayMode", &c.displayMode, 0, 4);
  ReadInt(ini, kOrlenta, "DisplayRenderMode", &gRenderMode, 0, 1);
  ReadInt(ini, kOrlenta, "PrinterFontRatio", &c.printerFontRatio, 2, 499);
  ReadInt(ini, kOrlenta, "PrinterPaperOrient", &c.printerPaperOrient);
  ReadInt(ini, kOrlenta, "SaveTraceHistory", &c.saveTraceHistory);
  ReadInt(ini, kOrlenta, "KeepOutFileHistory", &c.keepOutFileHistory);
  ReadInt(ini, kOrlenta, "PrintGridLineStyle", &c.printGridLineStyle);
  ReadInt(ini, kOrlenta, "PrintGridLineThick", &c.printGridLineThick);
  // Unlike the keys read with bounds, a bad thickness becomes 1 instead of keeping the previous
  // value: 20 is kept, 0 and 21 both turn into 1.
  if (c.printGridLineThick <= 0 || c.printGridLineThick > 20) c.printGridLineThick = 1;
  c.lastSessionFile = ReadString(ini, kOrlenta, "LastSessionFile", c.lastSessionFile, kPathSize);
  ReadInt(ini, kOrlenta, "AutoRecallFormat", &gAutoRecallFormat);
  ReadInt(ini, kOrlenta, "CopyClipboardMetafileFormat", &c.copyClipboardMetafileFormat);
  ReadInt(ini, kOrlenta, "HistoryMaxKeep", &c.historyMaxKeep, 0, 100);
  ReadInt(ini, kOrlenta, "PrintMonochrome", &c.printMonochrome);
  // Gaps in the numbering close up: with only keys 1 and 3 present, their texts become elements 0
  // and 1. A key that is present but empty still takes an element.
  for (int i = 1; i <= kMaxLastUserExpressions; ++i) {
    const std::string key = "LastUserExpression" + std::to_string(i);
    if (!ini.Find(kOrlenta, key)) continue;
    if (c.lastUserExpressions.size() < static_cast<std::size_t>(kMaxLastUserExpressions))
      c.lastUserExpressions.push_back(ini.GetString(kOrlenta, key, "", kPathSize));
  }
  // Colours index the 16-entry palette: other values keep the default
  // rather than reach past it.
  for (int i = 0; i < kPrintTraceColors; ++i)
    ReadInt(ini, kOrlenta, ("PrintTraceColor" + std::to_string(i + 1)).c_str(), &c.printTraceColors[i], 0, 15);
  gCalculatorCommand = ReadString(ini, kSuiteIniSection, "CalculatorCommand", gCalculatorCommand, kCalculatorCommandSize);
  ReadInt(ini, kOrlenta, "AutoCloseOption", &gAutoCloseOption);
  ReadFontSettings(ini, kOrlenta);
  // Recent files are read at the length they are kept with.
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    SetRecentFile(ini.GetString(kOrlenta, "RecentFile" + std::to_string(slot + 1), "", kPathSize), slot);
  ReadInt(ini, kOrlenta, "DebugLogOption", &c.debugLogOption);
  ReadInt(ini, kOrlenta, "WMFMetaFileMode", &c.wmfMetaFileMode);
  ReadInt(ini, kOrlenta, "WMFMetaFileW", &c.wmfMetaFileW);
  ReadInt(ini, kOrlenta, "WMFMetaFileH", &c.wmfMetaFileH);
  ReadInt(ini, kOrlenta, "WMFMetaFileMono", &c.wmfMetaFileMono);
  ReadInt(ini, kOrlenta, "EMFMetaFileMode", &c.emfMetaFileMode);
  ReadInt(ini, kOrlenta, "EMFMetaFileW", &c.emfMetaFileW);
  ReadInt(ini, kOrlenta, "EMFMetaFileH", &c.emfMetaFileH);
  ReadInt(ini, kOrlenta, "EMFMetaFileMono", &c.emfMetaFileMono);
  // The bounds are inclusive, so 101 and 149999 are accepted, while 100 or 150000 leaves the
  // current rate.
  ReadInt(ini, kOrlenta, "WaveFileSampleRate", &c.waveFileSampleRate, 101, 149999);
  ReadInt(ini, kOrlenta, "FFTMaxSampleSizeN2", &gFftMaxSampleSizeN2, 2, 29);
  ReadInt(ini, kOrlenta, "WindowShowMode", &c.windowShowMode);
  c.windowShowPos = ReadString(ini, kOrlenta, "WindowShowPos", c.windowShowPos, kPathSize);
}

// Some keys that are read, such as PrinterFontRatio, HistoryMaxKeep and the PrintTraceColor
// series, are not written here, so changing them in memory does not store them.
void WriteViewerSettings(const std::string& currentDataFile) {
  const ViewerConfig& c = gViewerConfig;
  IniDocument ini;
  WriteInt(ini, "PlotArea", c.plotArea);
  WriteInt(ini, "LabelTraceMode", c.labelTraceMode);
  WriteInt(ini, "FmtGridMode", c.fmtGridMode);
  WriteInt(ini, "FmtPlotMode", c.fmtPlotMode);
  WriteInt(ini, "FmtPlotDir", c.fmtPlotDir);
  WriteInt(ini, "FmtRunInfo", c.fmtRunInfo);
  WriteInt(ini, "FmtTraceInfo", c.fmtTraceInfo);
  WriteInt(ini, "Cursor1Style", c.cursor1Style);
  WriteInt(ini, "Cursor2Style", c.cursor2Style);
  WriteInt(ini, "DisplayMode", c.displayMode);
  WriteInt(ini, "DisplayRenderMode", gRenderMode);
  WriteInt(ini, "SaveTraceHistory", c.saveTraceHistory);
  WriteInt(ini, "KeepOutFileHistory", c.keepOutFileHistory);
  ini.Set(kOrlenta, "LastSessionFile", currentDataFile);
  WriteInt(ini, "AutoRecallFormat", gAutoRecallFormat);
  WriteInt(ini, "AutoCloseOption", gAutoCloseOption);
  const std::size_t expressions = std::min<std::size_t>(c.lastUserExpressions.size(), kMaxLastUserExpressions);
  for (std::size_t i = 0; i < expressions; ++i)
    ini.Set(kOrlenta, "LastUserExpression" + std::to_string(i + 1), c.lastUserExpressions[i]);
  WriteFontSettings(ini, kOrlenta);
  // Has to run before the loop below, which writes the slots as they stand after the current file
  // was added.
  AddRecentFile(currentDataFile);
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    ini.Set(kOrlenta, "RecentFile" + std::to_string(slot + 1), GetRecentFile(slot));
  WriteInt(ini, "WMFMetaFileMode", c.wmfMetaFileMode);
  WriteInt(ini, "WMFMetaFileW", c.wmfMetaFileW);
  WriteInt(ini, "WMFMetaFileH", c.wmfMetaFileH);
  WriteInt(ini, "WMFMetaFileMono", c.wmfMetaFileMono);
  WriteInt(ini, "EMFMetaFileMode", c.emfMetaFileMode);
  WriteInt(ini, "EMFMetaFileW", c.emfMetaFileW);
  WriteInt(ini, "EMFMetaFileH", c.emfMetaFileH);
  WriteInt(ini, "EMFMetaFileMono", c.emfMetaFileMono);
  // A failed write is not reported: the settings are simply not kept.
  ini.Save(gSuiteIniPath);
}

// The mode is stored for every showCommand, the rectangle for 1 alone. Code 0 blanks the stored
// rectangle, and other codes, such as 3 for maximised, do not set that key.
void WriteViewerWindowPlacement(int showCommand, const WindowRect& rect) {
  IniDocument ini;
  ini.SetInt(kOrlenta, "WindowShowMode", showCommand);
  if (showCommand == 1) {
    char text[64];
    // The order left, top, right, bottom is the one DecideViewerWindowPlacement scans back. Four
    // ints of at most 11 characters with three spaces need 47 characters, which fits the buffer.
    std::snprintf(text, sizeof text, "%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
    ini.Set(kOrlenta, "WindowShowPos", std::string(text));
  } else if (showCommand == 0) {
    ini.Set(kOrlenta, "WindowShowPos", std::string());
  }
  ini.Save(gSuiteIniPath);
}

// The caller's rect is filled only when PlaceNormal is returned. Mode 1 without a saved position,
// and modes other than 1 and 3, leave the window as created and gShowMaximized unchanged.
WindowRestore DecideViewerWindowPlacement(WindowRect* rect) {
  const ViewerConfig& c = gViewerConfig;
  if (c.windowShowMode == 1 && !c.windowShowPos.empty()) {
    WindowRect r;
    // Parsing goes into a local, so a partly read position never reaches the caller. All four
    // numbers and a positive width and height are required: "10 20 810 620" is used, "10 20 10
    // 620" has no width and is rejected.
    if (std::sscanf(c.windowShowPos.c_str(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom) == 4 &&
        r.right > r.left && r.bottom > r.top) {
      *rect = r;
      gShowMaximized = false;
      return WindowRestore::PlaceNormal;
    }
    return WindowRestore::LeaveAsCreated;
  }
  if (c.windowShowMode == 3) {
    gShowMaximized = true;
    return WindowRestore::Maximize;
  }
  return WindowRestore::LeaveAsCreated;
}

}  // namespace qv::viewer
